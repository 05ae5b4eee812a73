#include "game/ui/GuideWindow.h"

#include "engine/base/Log.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "game/model/ModelHooks.h"
#include "game/ui/HudSpace.h"
#include "game/ui/MainWindow.h"
#include "game/ui/UiHooks.h"
#include "game/ui/UpgradeWindow.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void GuideWindow::Install() {
  ModelHooks::closeGuideWindow = [] { WindowMgr::Instance().CloseWindow<GuideWindow>(); };
}

void GuideWindow::OpenIfGuiding() {
  if (GuideMgr::Instance().IsGuide()) WindowMgr::Instance().OpenWindow<GuideWindow>();
}

void GuideWindow::InitCtrl() {
  Transform* t = GetTransform().Find("Root/Guide");
  guide = t ? t->GetGameObject().GetComponent<RectTransform>() : nullptr;
  if (!guide) Log::Error("GuideWindow: ui/Win_GuideWindow has no Root/Guide; the tutorial shows no pointer");
}

void GuideWindow::OnPreOpen() { Hide(); }

void GuideWindow::InitMsg() { Send::RegisterMsg(SendType::SetGuide, this, &GuideWindow::SetGuide); }

void GuideWindow::ClearMsg() {
  Send::UnregisterMsg(SendType::SetGuide, this, &GuideWindow::SetGuide);
  HoldPeople(nullptr);
}

void GuideWindow::HoldPeople(Transform* people) {
  if (UiHooks::holdPeople) UiHooks::holdPeople(people);
}

void GuideWindow::SetGuide(MsgArgs) { Place(); }

void GuideWindow::Update() {
  // Targets move (a walking person, the camera easing to the next sight, the
  // upgrade list opening and closing): follow them every frame.
  if (hasOpen && GuideMgr::Instance().IsGuide()) Place();
}

void GuideWindow::Place() {
  if (!guide) return;
  const GuideMgr& mgr = GuideMgr::Instance();
  if (!mgr.IsGuide()) {
    HoldPeople(nullptr);
    Hide();
    return;
  }
  if (mgr.CurGuideType() != GuideType::ClickPeople) HoldPeople(nullptr);
  switch (mgr.CurGuideType()) {
    case GuideType::StartGuide:
    case GuideType::ClickHouseUnlock:
    case GuideType::ClickHouseBuild:
    case GuideType::ClickGrave:
    case GuideType::ClickUnlockGrave:
      ShowAtTarget(UiHooks::getGuidePoint ? UiHooks::getGuidePoint() : nullptr);
      return;
    case GuideType::ClickUpgrade:
      if (MainWindow* hud = MainWindow::Instance())
        ShowAtWorld(hud->GetBtnUpgradePos());
      else
        Hide();
      return;
    case GuideType::UpgradeHire: {
      // The list is open: its first buy button. Closed without the hire:
      // back to the HUD button that opens it again.
      UpgradeWindow* list =
          WindowMgr::Instance().IsOpen(UpgradeWindow::StaticTypeName()) ? UpgradeWindow::Instance() : nullptr;
      if (std::optional<Vec3> btn = list ? list->GetFirstUpgradeBtn() : std::nullopt) {
        ShowAtWorld(*btn);
      } else if (MainWindow* hud = MainWindow::Instance()) {
        ShowAtWorld(hud->GetBtnUpgradePos());
      } else {
        Hide();
      }
      return;
    }
    case GuideType::ClickPeople: {
      // Nobody to tap (none out yet, or all dying, leaving or claimed): no pointer.
      // The fingertip goes on the body, where the tap must land, and the
      // person stands still under it until the tap.
      Transform* people = UiHooks::getFirstPeople ? UiHooks::getFirstPeople() : nullptr;
      HoldPeople(people);
      if (people)
        ShowAtTarget(people, UiHooks::tapPointOf ? UiHooks::tapPointOf(*people) : people->Position());
      else
        Hide();
      return;
    }
    case GuideType::LookAtGrave:
    case GuideType::LookAtDeath:
    case GuideType::LookAtGhost:
    case GuideType::LookAtGround:
    case GuideType::FinishGuide:
      Hide();
      return;
  }
  Hide();
}

std::optional<Vec2> GuideWindow::Project(Vec3 world, Vec2 screenPixels) {
  const Camera* camera = Camera::Main();
  if (!camera) return std::nullopt;
  const Vec3 v = camera->WorldToViewportPoint(world);
  if (!(v.z > 0.0f)) return std::nullopt;
  return HudSpace::ViewportToCanvas(Vec2(v.x, v.y), screenPixels);
}

void GuideWindow::ShowAtTarget(const Transform* target) {
  if (target)
    ShowAtTarget(target, target->Position());
  else
    Hide();
}

void GuideWindow::ShowAtTarget(const Transform* target, Vec3 tapPoint) {
  // A target switched off (the build's complete button while the house is
  // still building) cannot take the tap: pointing at where it will appear
  // would point at whatever stands there now (the skip button's ad).
  if (!target || !target->GetGameObject().ActiveInHierarchy()) {
    Hide();
    return;
  }
  const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  if (std::optional<Vec2> p = Project(tapPoint, screen))
    ShowAtCanvas(*p);
  else
    Hide();
}

void GuideWindow::ShowAtCanvas(Vec2 canvasPoint) {
  guide->GetGameObject().SetActive(true);
  guide->SetAnchoredPosition(canvasPoint);
}

void GuideWindow::ShowAtWorld(Vec3 hudWorld) {
  guide->GetGameObject().SetActive(true);
  Transform& t = guide->GetTransform();
  t.SetPosition(Vec3(hudWorld.x, hudWorld.y, t.Position().z));
}

void GuideWindow::Hide() {
  if (guide) guide->GetGameObject().SetActive(false);
}

bool GuideWindow::PointerShown() const { return guide && guide->GetGameObject().ActiveInHierarchy(); }

Vec2 GuideWindow::PointerCanvasPos() const {
  if (!guide) return Vec2();
  // The pointer is anchored at the canvas's bottom-left corner.
  return guide->AnchoredPosition();
}

}  // namespace reaper
