#include "game/view/WorldView.h"

#include "engine/nav/NavMesh.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/actors/BatProxy.h"
#include "game/core/ObjectPool.h"
#include "game/model/GuideMgr.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/WorldGateWindow.h"
#include "game/view/GraveItemView.h"
#include "game/view/GraveUI.h"
#include "game/view/GraveView.h"
#include "game/view/HouseItemView.h"
#include "game/view/HouseView.h"
#include "game/view/ViewUtil.h"
#include "game/view/WorldNav.h"

namespace reaper {

namespace {
constexpr std::string_view kOwner = "WorldView";
}  // namespace

WorldView::WorldView()
    : graveView(std::make_unique<GraveView>()),
      houseView(std::make_unique<HouseView>()),
      navMesh_(std::make_unique<NavMesh>()) {}

// The scene goes before the views at the end of a run: nothing of it is touched here.
WorldView::~WorldView() = default;

void WorldView::Clear() {
  if (btnGate) btnGate->RemoveListener(this, &WorldView::OnGateClick);
  btnGate = nullptr;
  gateGO = nullptr;
  ObjectPool& pool = ObjectPool::Instance();
  auto putAway = [&pool](GameObject* go) {
    if (!go) return;
    Tweens::Kill(&go->GetTransform());
    go->GetTransform().SetLocalScale(Vec3::One());
    pool.Recycle(go, true);
  };
  for (auto& grave : graveView->viewList) {
    if (!grave->IsBound()) continue;
    GameObject* go = grave->itemGO;
    grave->Clear();  // its buttons and tap target stay with the pooled grave
    putAway(go);
  }
  for (auto& house : houseView->viewList)
    if (house->IsBound()) {
      putAway(house->houseL);
      putAway(house->houseR);
    }
  // The build panel's buttons and tap target belong to the world object,
  // which outlives this view in the pool: they let go of it first.
  houseView->buildUI->Clear();
  // New row views: they let go of the old world's models (their destructors
  // take their callbacks off), and a world bound later starts from nothing.
  graveView = std::make_unique<GraveView>();
  houseView = std::make_unique<HouseView>();
  bat = nullptr;
  submitPoint = nullptr;
  if (itemGO) pool.Recycle(itemGO, true);
  itemGO = nullptr;
  info = nullptr;
  navMesh_ = std::make_unique<NavMesh>();
}

void WorldView::SetData(GameObject* world, WorldInfo* model) {
  itemGO = world;
  info = model;
  submitPoint = ViewUtil::Child(itemGO, "SubmitPoint", kOwner);
  bat = ViewUtil::Control<BatProxy>(itemGO, "Bat", kOwner);
  graveView->SetData(ViewUtil::Child(itemGO, "Grave", kOwner), info ? info->graveInfo.get() : nullptr);
  houseView->SetData(ViewUtil::Child(itemGO, "Build", kOwner), info ? info->houseInfo.get() : nullptr);
  if (bat) {
    Transform& t = bat->GetTransform();
    defaultBatPos = t.Position();
    defaultBatEuler = t.EulerAngles();
    bat->GetGameObject().SetActive(!GuideMgr::Instance().IsGuide());
  }
  gateGO = ViewUtil::Child(itemGO, "WorldGate", kOwner);
  btnGate = ViewUtil::Control<Button>(itemGO, "WorldGate/uiGate/Canvas/Root/bg/btnGate", kOwner);
  if (btnGate) btnGate->AddListener(this, &WorldView::OnGateClick);
  RefreshGate();
  // Houses only stand beside the walkable street, so the ground never changes
  // once the world is placed: the mesh baked with the assets serves the whole run.
  LoadNavMesh();
}

void WorldView::LoadNavMesh() {
  if (!itemGO) return;
  // The world template the model runs ("World1"), as WorldViewMgr picked it.
  const std::string world = "World" + std::to_string(info ? info->refWorld.Index : 0);
  (void)WorldNav::LoadOrBake(*navMesh_, itemGO->GetScene(), world);
}

void WorldView::DisableAllUI() {
  graveView->DisableAllGraveUI();
  houseView->DisableHouseUI();
}

void WorldView::RefreshDoubleGO() { graveView->RefreshDoubleGO(); }

void WorldView::UnlockHouse(int index) {
  houseView->UnlockHouse(index);
  RefreshGate();
}

GameObject* WorldView::GetGraveByIndex(int index) const { return graveView->GetGraveByIndex(index); }

GraveItemView* WorldView::GetWaitGrave(int index) const { return graveView->GetWaitGrave(index); }

void WorldView::RefreshUI() {
  graveView->RefreshUI();
  houseView->RefreshUI();
  RefreshGate();
}

bool WorldView::GateShown() const { return gateGO && gateGO->ActiveSelf(); }

void WorldView::RefreshGate() {
  if (!gateGO) return;
  const WorldMgr& worlds = WorldMgr::Instance();
  // Worlds are numbered from 1: a highest opened world above 1 leaves one to go back to.
  const bool show = worlds.IsCurWorldComplete() || worlds.OpenWorldID() > 1;
  if (gateGO->ActiveSelf() != show) gateGO->SetActive(show);
}

void WorldView::OnGateClick() { WindowMgr::Instance().OpenWindow<WorldGateWindow>(); }

GameObject* WorldView::GetGuidePoint() const {
  switch (GuideMgr::Instance().CurGuideType()) {
    case GuideType::StartGuide:
      return houseView->GetHouseFloorUI();
    case GuideType::ClickHouseUnlock:
      return houseView->GetBtnUnlock();
    case GuideType::ClickHouseBuild:
      return houseView->GetBuildGuideTarget();
    case GuideType::LookAtGrave:
    case GuideType::LookAtGhost:
      return graveView->GetFirstGrave();
    case GuideType::ClickGrave:
      return graveView->GetFirstBtn();
    case GuideType::ClickUnlockGrave:
      return graveView->GetFirstUnlockBtn();
    default:
      return nullptr;
  }
}

void WorldView::GetOverviewPoints(std::vector<Vec3>& out, bool queueHeads) const {
  out.clear();
  constexpr float kGraveTop = 2.0f;  // a headstone's height
  constexpr float kHouseTop = 5.0f;  // a building's roof
  for (int i = 0; i < GraveView::kGraveCount; ++i) {
    if (GameObject* grave = GetGraveByIndex(i)) {
      const Vec3 p = grave->GetTransform().Position();
      out.push_back(p);
      out.push_back(p + Vec3{0.0f, kGraveTop, 0.0f});
      if (queueHeads)
        if (const Transform* wait = grave->GetTransform().Find("WaitPoint")) out.push_back(wait->Position());
    }
  }
  const Transform* root = houseView->pointRoot ? &houseView->pointRoot->GetTransform() : nullptr;
  const Transform* first = root && root->ChildCount() > 0 ? root->GetChild(0) : nullptr;
  for (int side = 0; first && side < first->ChildCount(); ++side) {
    const Vec3 p = first->GetChild(side)->Position();
    out.push_back(p);
    out.push_back(p + Vec3{0.0f, kHouseTop, 0.0f});
  }
}

bool WorldView::OpenPanelOffScreen() const {
  const Camera* camera = Camera::Main();
  if (!camera) return false;
  auto offScreen = [camera](const GameObject* panel) {
    if (!panel || !panel->ActiveInHierarchy()) return false;
    const Vec3 v = camera->WorldToViewportPoint(panel->GetTransform().Position());
    return !(v.z > 0.0f) || v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f;
  };
  for (int i = 0; i < GraveView::kGraveCount; ++i) {
    const GraveItemView* grave = GetWaitGrave(i);
    if (grave && grave->graveUI && offScreen(grave->graveUI->itemGO)) return true;
  }
  return houseView->buildUI && offScreen(houseView->buildUI->lockGO);
}

void WorldView::EnableBat() {
  if (bat) bat->GetGameObject().SetActive(true);
}

void WorldView::BatCheck(bool enable) {
  if (bat) {
    if (enable) {
      // Without a submit point there is no target, so the bat gets no order.
      if (submitPoint) bat->StartMove(submitPoint->GetTransform().Position());
    } else {
      bat->StopWork(defaultBatPos, defaultBatEuler);
    }
  }
  // This runs for start and end alike, and also when the world has no bat. The graves get no flag,
  // so enable cannot be assumed to reach them.
  graveView->EnableBat();
}

}  // namespace reaper
