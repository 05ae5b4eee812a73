/*
 * Connects the current world's scene view to the model, the message bus and the hooks that actors
 * and windows call. Start-up takes the world object named after the model's world index from the
 * pool and binds the two in a WorldView. From then on bus messages are passed down to that view,
 * and hook queries are answered from it. Both paths look the view up at call time and do nothing,
 * or return null or false, while there is none.
 */
#include "game/view/WorldViewMgr.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "game/actors/ActorHooks.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/model/ADType.h"
#include "game/model/GuideMgr.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "game/ui/UiHooks.h"
#include "game/view/GraveItemView.h"
#include "game/view/GraveView.h"
#include "game/view/HouseView.h"
#include "game/view/WorldView.h"

namespace reaper {

namespace {
// Passes a missing object on as a null transform, so the hooks can hand over a view's "nothing
// here" answer without dereferencing it.
Transform* TransformOf(GameObject* go) { return go ? &go->GetTransform() : nullptr; }
}  // namespace

WorldViewMgr::WorldViewMgr() = default;
WorldViewMgr::~WorldViewMgr() = default;

void WorldViewMgr::Init() {
  InitView();
  InstallHooks();
  InitMsg();
}

void WorldViewMgr::InitView() {
  // Created once and reused: a later call binds the next world to the same WorldView.
  if (!view) view = std::make_unique<WorldView>();
  WorldInfo* world = WorldMgr::Instance().CurWorld();
  if (!world) {
    Log::Error("WorldViewMgr: there is no current world to show");
    return;
  }
  // The world the model actually runs: a saved id that names no world has
  // already fallen back to the table's first one there.
  const std::string name = "World" + std::to_string(world->refWorld.Index);
  // The name follows the pattern HasScene checks: index 2 gives "World2", whose template is
  // Prefab/World/World2.
  GameObject* go = ObjectPool::Instance().GetGO("World", name, ObjectPool::Instance().PoolTrans(), false);
  if (!go) {
    Log::Error("WorldViewMgr: no world object Prefab/World/" + name + "; the world is not shown");
    return;
  }
  view->SetData(go, world);
  // Every grave can pay at once: one pop-up and one soul effect each.
  ObjectPool& pool = ObjectPool::Instance();
  pool.Prewarm("Particle", "FxEarn", GraveView::kGraveCount);
  pool.Prewarm("Particle", "fx_soulTomb", GraveView::kGraveCount);
}

// Only the contents go; the WorldView itself stays, so View() is still non-null until InitView
// binds a world again.
void WorldViewMgr::ClearView() {
  if (view) view->Clear();
}

bool WorldViewMgr::HasScene(int id) {
  return Resources::Locate("Prefab/World/World" + std::to_string(id), {".json"}).has_value();
}

// The lambdas capture nothing and go through Instance() on each call, so they need no reinstalling
// when another world is bound.
void WorldViewMgr::InstallHooks() {
  ActorHooks::getWaitGrave = [](int index) -> IGraveSpot* { return Instance().GetWaitGrave(index); };
  ActorHooks::getSubmitPoint = []() { return TransformOf(Instance().GetSubmitPoint()); };
  ActorHooks::getGuidePoint = []() { return TransformOf(Instance().GetGuidePoint()); };
  UiHooks::getGuidePoint = []() { return TransformOf(Instance().GetGuidePoint()); };
  ActorHooks::getOverviewPoints = [](std::vector<Vec3>& out, bool queueHeads) {
    // Emptied before the view check, so without a view the caller gets no points instead of its
    // old ones.
    out.clear();
    if (WorldView* v = Instance().View()) v->GetOverviewPoints(out, queueHeads);
  };
  ActorHooks::isOpenPanelOffScreen = []() {
    WorldView* v = Instance().View();
    return v && v->OpenPanelOffScreen();
  };
}

// Each registration here has its counterpart in ClearMsg with the same type and handler; a new
// message needs both.
void WorldViewMgr::InitMsg() {
  Send::RegisterMsg(SendType::DisableAllUI, this, &WorldViewMgr::DisableAllUI);
  Send::RegisterMsg(SendType::UseAD, this, &WorldViewMgr::UseAD);
  Send::RegisterMsg(SendType::UnlockHouse, this, &WorldViewMgr::UnlockHouse);
  Send::RegisterMsg(SendType::GoldChange, this, &WorldViewMgr::GoldChange);
  Send::RegisterMsg(SendType::UnlockGrave, this, &WorldViewMgr::UnlockGrave);
  Send::RegisterMsg(SendType::UpgradeGrave, this, &WorldViewMgr::UpgradeGrave);
  Send::RegisterMsg(SendType::SetGuide, this, &WorldViewMgr::SetGuide);
}

void WorldViewMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::DisableAllUI, this, &WorldViewMgr::DisableAllUI);
  Send::UnregisterMsg(SendType::UseAD, this, &WorldViewMgr::UseAD);
  Send::UnregisterMsg(SendType::UnlockHouse, this, &WorldViewMgr::UnlockHouse);
  Send::UnregisterMsg(SendType::GoldChange, this, &WorldViewMgr::GoldChange);
  Send::UnregisterMsg(SendType::UnlockGrave, this, &WorldViewMgr::UnlockGrave);
  Send::UnregisterMsg(SendType::UpgradeGrave, this, &WorldViewMgr::UpgradeGrave);
  Send::UnregisterMsg(SendType::SetGuide, this, &WorldViewMgr::SetGuide);
}

GameObject* WorldViewMgr::GetGraveByIndex(int index) const { return view ? view->GetGraveByIndex(index) : nullptr; }

GraveItemView* WorldViewMgr::GetWaitGrave(int index) const { return view ? view->GetWaitGrave(index) : nullptr; }

GameObject* WorldViewMgr::GetGuidePoint() const { return view ? view->GetGuidePoint() : nullptr; }

GameObject* WorldViewMgr::GetSubmitPoint() const { return view ? view->GetSubmitPoint() : nullptr; }

void WorldViewMgr::DisableAllUI(MsgArgs) {
  if (view) view->DisableAllUI();
}

void WorldViewMgr::UseAD(MsgArgs args) {
  // Both values are read below: args[0] says started or ended, args[1] which boost. A shorter
  // payload is ignored.
  if (!view || args.size() < 2) return;
  const bool started = args[0].AsBool();
  switch (args[1].AsEnum<ADType>()) {
    case ADType::Bat:
      view->BatCheck(started);
      break;
    case ADType::DoubleGain:
      // Runs on start and end alike; the flag is not passed on.
      view->RefreshDoubleGO();
      break;
    case ADType::Speed:
      break;
  }
}

void WorldViewMgr::UnlockHouse(MsgArgs args) {
  if (view && !args.empty()) view->UnlockHouse(args[0].AsInt());
}

void WorldViewMgr::GoldChange(MsgArgs) {
  if (view) view->RefreshUI();
}

void WorldViewMgr::UnlockGrave(MsgArgs) {
  if (view) view->RefreshUI();
}

void WorldViewMgr::UpgradeGrave(MsgArgs) {
  if (view) view->RefreshUI();
}

// The step is read from GuideMgr, not from the message, so GuideMgr must already hold the new step
// when SetGuide is sent.
void WorldViewMgr::SetGuide(MsgArgs) {
  if (view && GuideMgr::Instance().CurGuideType() == GuideType::FinishGuide) view->EnableBat();
}

}  // namespace reaper
