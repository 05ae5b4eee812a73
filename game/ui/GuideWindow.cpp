#include "game/ui/GuideWindow.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/core/UtilText.h"
#include "game/model/GraveInfo.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/GuideMgr.h"
#include "game/model/HouseInfo.h"
#include "game/model/HouseItemInfo.h"
#include "game/model/ModelHooks.h"
#include "game/model/UpgradeInfo.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "game/ui/GuideEndWindow.h"
#include "game/ui/HudSpace.h"
#include "game/ui/MainWindow.h"
#include "game/ui/UiHooks.h"
#include "game/ui/UpgradeWindow.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

namespace {

// Canvas units from the bottom to the middle of the caption in each of its
// two places: under the gold counter, and just over the HUD's bottom row.
constexpr float kCaptionBelowTop = 200.0f;
constexpr float kCaptionLow = 232.0f;
// How far under the caption's middle a target must lie for the caption to
// stay at the top: half the backing and a button with its label.
constexpr float kCaptionClearance = 216.0f;
// Room kept on each side of a caption placed beside its target.
constexpr float kCaptionSideMargin = 40.0f;

const HouseItemInfo* FirstHouse() {
  const WorldInfo* world = WorldMgr::HasInstance() ? WorldMgr::Instance().CurWorld() : nullptr;
  if (!world || !world->houseInfo || world->houseInfo->InfoList().empty()) return nullptr;
  return world->houseInfo->InfoList().front().get();
}

const GraveItemInfo* FirstGrave() {
  const WorldInfo* world = WorldMgr::HasInstance() ? WorldMgr::Instance().CurWorld() : nullptr;
  return world && world->graveInfo ? world->graveInfo->At(0) : nullptr;
}

// Once bought, the first house's build spot and unlock button are gone for good.
bool FirstHouseNotBought() {
  const HouseItemInfo* house = FirstHouse();
  return !house || house->GetState() == UnlockState::Lock;
}

// Once complete, the first house's complete button is gone for good.
bool FirstHouseNotComplete() {
  const HouseItemInfo* house = FirstHouse();
  return !house || house->GetState() != UnlockState::Unlock;
}

// Once bought, the first grave's "Add" target and unlock button are gone for good.
bool FirstGraveNotBought() {
  const GraveItemInfo* grave = FirstGrave();
  return !grave || grave->GetUnlockState() != UnlockState::Unlock;
}

bool HireLeft() {
  if (!UpgradeMgr::HasInstance()) return true;
  for (const auto& u : UpgradeMgr::Instance().GetCurList())
    if (u->refUpgrade.UpgradeType == UpgradeType::Hire) return !u->CheckMax();
  return true;
}

using G = GuideWindow;
constexpr G::StepView kSteps[] = {
    {GuideType::StartGuide, "Build a house: people will move in", &G::PointAtWorldTarget, &FirstHouseNotBought},
    {GuideType::ClickHouseUnlock, "Your first house is free", &G::PointAtWorldTarget, &FirstHouseNotBought},
    {GuideType::ClickHouseBuild, "Building... wait, or skip", &G::PointAtBuild, &FirstHouseNotComplete},
    {GuideType::LookAtGrave, "Ghosts rest in graves", nullptr, nullptr},
    {GuideType::ClickGrave, "Open the grave", &G::PointAtWorldTarget, &FirstGraveNotBought},
    {GuideType::ClickUnlockGrave, "Your first grave is free", &G::PointAtWorldTarget, &FirstGraveNotBought},
    {GuideType::ClickUpgrade, "Reapers bring the ghosts", &G::PointAtHudUpgrade, nullptr},
    {GuideType::UpgradeHire, "Hire your first reaper", &G::PointAtUpgradeList, &HireLeft},
    {GuideType::LookAtDeath, "Your reaper takes people; their ghosts follow", nullptr, nullptr},
    {GuideType::LookAtGhost, "A ghost entering a grave pays gold", nullptr, nullptr},
    {GuideType::LookAtGround, "People keep coming from the houses", nullptr, nullptr},
    {GuideType::ClickPeople, "Tap a person to help your reaper", &G::PointAtPerson, nullptr},
    {GuideType::FinishGuide, "", nullptr, nullptr},
};

constexpr bool TableInStepOrder() {
  int i = 0;
  for (const G::StepView& v : kSteps)
    if (static_cast<int>(v.step) != i++) return false;
  return i == static_cast<int>(GuideType::FinishGuide) + 1;
}
static_assert(TableInStepOrder(), "one row per tutorial step, in step order");

}  // namespace

const GuideWindow::StepView& GuideWindow::ViewOf(GuideType step) {
  const int i = static_cast<int>(step);
  if (i < 0 || i > static_cast<int>(GuideType::FinishGuide)) return kSteps[static_cast<int>(GuideType::FinishGuide)];
  return kSteps[i];
}

void GuideWindow::Install() {
  // The tutorial's end: the pointer goes and the closing card comes, once,
  // on the step that finishes it (never from a stored finished state).
  ModelHooks::closeGuideWindow = [] {
    WindowMgr::Instance().CloseWindow<GuideWindow>();
    WindowMgr::Instance().OpenWindow<GuideEndWindow>();
  };
}

void GuideWindow::OpenIfGuiding() {
  if (GuideMgr::Instance().IsGuide()) WindowMgr::Instance().OpenWindow<GuideWindow>();
}

void GuideWindow::InitCtrl() {
  Transform* t = GetTransform().Find("Root/Guide");
  guide = t ? t->GetGameObject().GetComponent<RectTransform>() : nullptr;
  if (!guide) Log::Error("GuideWindow: ui/Win_GuideWindow has no Root/Guide; the tutorial shows no pointer");
  Transform* c = GetTransform().Find("Root/Caption");
  caption = c ? c->GetGameObject().GetComponent<RectTransform>() : nullptr;
  Transform* ct = GetTransform().Find("Root/Caption/txtCaption");
  txtCaption = ct ? ct->GetGameObject().GetComponent<Text>() : nullptr;
  if (!caption || !txtCaption)
    Log::Error("GuideWindow: ui/Win_GuideWindow has no Root/Caption/txtCaption; the tutorial shows no captions");
}

void GuideWindow::OnPreOpen() {
  Hide();
  PlaceCaption({});
}

void GuideWindow::InitMsg() { Send::RegisterMsg(SendType::SetGuide, this, &GuideWindow::SetGuide); }

void GuideWindow::ClearMsg() {
  Send::UnregisterMsg(SendType::SetGuide, this, &GuideWindow::SetGuide);
  HoldPeople(nullptr);
}

void GuideWindow::HoldPeople(Transform* people) {
  if (UiHooks::holdPeople) UiHooks::holdPeople(people);
}

void GuideWindow::SetGuide(MsgArgs) {
  // Whether the step can still be done is seen on the next frame, when every
  // handler of this step (the camera, the world view) has run.
  checkStep_ = true;
  Place();
}

void GuideWindow::Update() {
  if (!hasOpen) return;
  if (checkStep_) {
    checkStep_ = false;
    MoveOnFromStrandedStep();
    if (!hasOpen) return;  // moved on to the end: the window closed
  }
  // Targets move (a walking person, the camera easing to the next sight, the
  // upgrade list opening and closing): follow them every frame.
  if (GuideMgr::Instance().IsGuide()) Place();
}

void GuideWindow::MoveOnFromStrandedStep() {
  const GuideMgr& mgr = GuideMgr::Instance();
  if (!mgr.IsGuide()) return;
  const GuideType from = mgr.CurGuideType();
  GuideType to = from;
  while (to < GuideType::FinishGuide && ViewOf(to).canStillBeDone && !ViewOf(to).canStillBeDone())
    to = static_cast<GuideType>(static_cast<int>(to) + 1);
  if (to == from) return;
  Log::Warning("GuideWindow: the tutorial step " + EnumToName(from) +
               " can no longer be done (what it asks for is done already); moving on to " + EnumToName(to));
  while (mgr.IsGuide() && mgr.CurGuideType() < to) Send::SendMsg(SendType::NextGuide, Send::Empty());
}

void GuideWindow::Place() {
  const GuideMgr& mgr = GuideMgr::Instance();
  if (!mgr.IsGuide()) {
    HoldPeople(nullptr);
    Hide();
    PlaceCaption({});
    return;
  }
  // Only the tap-a-person step holds its person still under the fingertip.
  if (mgr.CurGuideType() != GuideType::ClickPeople) HoldPeople(nullptr);
  const StepView& view = ViewOf(mgr.CurGuideType());
  if (guide && view.point)
    (this->*view.point)();
  else
    Hide();
  PlaceCaption(view.caption);
}

void GuideWindow::PointAtWorldTarget() { ShowAtTarget(UiHooks::getGuidePoint ? UiHooks::getGuidePoint() : nullptr); }

void GuideWindow::PointAtBuild() {
  // The wait page's timer until the first house is ready, pointed at from
  // above so that the skip button under it stays in view; then the complete
  // button, as every other target.
  const HouseItemInfo* house = FirstHouse();
  ShowAtTarget(UiHooks::getGuidePoint ? UiHooks::getGuidePoint() : nullptr, house && !house->ReadyToUnlock());
}

void GuideWindow::PointAtHudUpgrade() {
  if (MainWindow* hud = MainWindow::Instance())
    ShowAtWorld(hud->GetBtnUpgradePos());
  else
    Hide();
}

void GuideWindow::PointAtUpgradeList() {
  // The list is open: its first buy button. Closed without the hire:
  // back to the HUD button that opens it again.
  UpgradeWindow* list =
      WindowMgr::Instance().IsOpen(UpgradeWindow::StaticTypeName()) ? UpgradeWindow::Instance() : nullptr;
  if (std::optional<Vec3> btn = list ? list->GetFirstUpgradeBtn() : std::nullopt)
    ShowAtWorld(*btn);
  else
    PointAtHudUpgrade();
}

void GuideWindow::PointAtPerson() {
  // Nobody to tap (none out yet, or all dying, leaving or claimed): no pointer.
  // The fingertip goes on the body, where the tap must land, and the
  // person stands still under it until the tap.
  Transform* people = UiHooks::getFirstPeople ? UiHooks::getFirstPeople() : nullptr;
  HoldPeople(people);
  if (people)
    ShowAtTarget(people, UiHooks::tapPointOf ? UiHooks::tapPointOf(*people) : people->Position());
  else
    Hide();
}

void GuideWindow::PlaceCaption(std::string_view key) {
  if (!caption || !txtCaption) return;
  GameObject& backing = caption->GetGameObject();
  if (key.empty()) {
    backing.SetActive(false);
    shownCaption_ = {};
    return;
  }
  if (key != shownCaption_) {
    Util::SetText(txtCaption, key);
    shownCaption_ = key;
  }
  backing.SetActive(true);
  // Under the gold counter, where it reads first, unless the pointer's
  // target is up there too: then just over the HUD's bottom row.
  // Both in the window's content, which keeps inside the safe area.
  const Canvas::Insets in = Canvas::SafeInsets();
  const float height = Canvas::ScreenCanvasSize(Screen::Width(), Screen::Height()).y - in.bottom - in.top;
  // A caption grown for large text keeps its distances from the edges in proportion.
  const float grown = std::max(1.0f, caption->GetTransform().LocalScale().y);
  const float top = height - kCaptionBelowTop * grown;
  const bool targetHigh = PointerShown() && PointerCanvasPos().y - in.bottom > top - kCaptionClearance * grown;
  // A landscape screen has room beside a high target: there the caption
  // stays up, on the half away from it, rather than dropping over the
  // graves at the bottom.
  const float width = Canvas::ScreenCanvasSize(Screen::Width(), Screen::Height()).x - in.left - in.right;
  const float captionWidth = caption->SizeDelta().x * std::max(1.0f, caption->GetTransform().LocalScale().x);
  if (targetHigh && width / 2.0f >= captionWidth + kCaptionSideMargin * 2.0f) {
    const float targetX = PointerCanvasPos().x - in.left - width / 2.0f;
    caption->SetAnchoredPosition(Vec2(targetX > 0.0f ? -width / 4.0f : width / 4.0f, top));
    return;
  }
  caption->SetAnchoredPosition(Vec2(0.0f, targetHigh ? kCaptionLow * grown : top));
}

std::optional<Vec2> GuideWindow::Project(Vec3 world, Vec2 screenPixels) {
  const Camera* camera = Camera::Main();
  if (!camera) return std::nullopt;
  const Vec3 v = camera->WorldToViewportPoint(world);
  if (!(v.z > 0.0f)) return std::nullopt;
  return HudSpace::ViewportToCanvas(Vec2(v.x, v.y), screenPixels);
}

void GuideWindow::ShowAtTarget(const Transform* target, bool fromAbove) {
  if (target)
    ShowAtTarget(target, target->Position(), fromAbove);
  else
    Hide();
}

void GuideWindow::ShowAtTarget(const Transform* target, Vec3 tapPoint, bool fromAbove) {
  // A target switched off (the build's complete button while the house is
  // still building) cannot take the tap: pointing at where it will appear
  // would point at whatever stands there now (the skip button's ad).
  if (!target || !target->GetGameObject().ActiveInHierarchy()) {
    Hide();
    return;
  }
  const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  if (std::optional<Vec2> p = Project(tapPoint, screen))
    ShowAtCanvas(*p, fromAbove);
  else
    Hide();
}

void GuideWindow::ShowAtCanvas(Vec2 canvasPoint, bool fromAbove) {
  guide->GetGameObject().SetActive(true);
  // The hand hangs under its fingertip; turned about the tip it comes from above.
  guide->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, fromAbove ? 180.0f : 0.0f));
  // The pointer hangs in the window's content, inset by the safe area.
  const Canvas::Insets in = Canvas::SafeInsets();
  guide->SetAnchoredPosition(canvasPoint - Vec2(in.left, in.bottom));
}

void GuideWindow::ShowAtWorld(Vec3 hudWorld) {
  guide->GetGameObject().SetActive(true);
  guide->GetTransform().SetLocalEulerAngles(Vec3::Zero());
  Transform& t = guide->GetTransform();
  t.SetPosition(Vec3(hudWorld.x, hudWorld.y, t.Position().z));
}

void GuideWindow::Hide() {
  if (guide) guide->GetGameObject().SetActive(false);
}

bool GuideWindow::PointerShown() const { return guide && guide->GetGameObject().ActiveInHierarchy(); }

bool GuideWindow::CaptionShown() const { return caption && caption->GetGameObject().ActiveInHierarchy(); }

std::string_view GuideWindow::CaptionText() const {
  if (!txtCaption) return {};
  return txtCaption->GetText();
}

Vec2 GuideWindow::PointerCanvasPos() const {
  if (!guide) return Vec2();
  // The pointer is anchored at the content's bottom-left corner, which the
  // safe area moves in from the canvas's.
  const Canvas::Insets in = Canvas::SafeInsets();
  return guide->AnchoredPosition() + Vec2(in.left, in.bottom);
}

}  // namespace reaper
