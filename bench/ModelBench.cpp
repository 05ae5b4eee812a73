#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/run/Time.h"
#include "engine/store/PrefStore.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/RefHouse.h"
#include "game/core/RefUpgrade.h"
#include "game/core/RefWorld.h"
#include "game/core/Send.h"
#include "game/model/ADMgr.h"
#include "game/model/BoostMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/IGraveGhost.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldMgr.h"

namespace reaper {
namespace {

// A ghost that walks nowhere: it reaches its place at once, and after
// entering joins the back of its grave's queue again, so every slot keeps
// counting for as long as the benchmark runs.
struct LoopGhost : IGraveGhost {
  GraveItemInfo* slot = nullptr;
  static inline long entries = 0;
  void WaitRefresh(int place) override {
    if (place == 0) slot->CheckFirst(this);
  }
  void SwitchToEnterCount() override {}
  void SwitchToMoveEnter() override {
    ++entries;
    slot->AddOffsetCount(1);
    slot->AddWait(this);
  }
};

// What the grave and house views would do with the callbacks.
struct ViewSink {
  double fill = 0;
  int people = 0;
  double left = 0;
  void OnCount(float f) { fill += f; }
  void OnCreate() { ++people; }
  void OnTime(float s) { left += s; }
};

void ResetTables() {
  RefWorld::cacheMap.Clear();
  RefHouse::cacheMap.Clear();
  RefUpgrade::cacheMap.Clear();
  auto world = std::make_unique<RefWorld>();
  world->Index = 1;
  RefWorld::cacheMap.Set(1, std::move(world));
  for (int i = 1; i <= 5; ++i) {
    auto house = std::make_unique<RefHouse>();
    house->Index = i;
    house->UnlockTime = 1e6f;  // minutes: the two building houses never finish during the run
    RefHouse::cacheMap.Set(i, std::move(house));
  }
}

// One frame of the whole economy model with every grave slot working (three
// ghosts queued at each, the head counting), three houses releasing people,
// two building (each writing its time left to the store), the three boosts
// running and the flying-offer clock counting: the model's part of the frame
// tick (BoostMgr, WorldMgr, ADMgr).
void BM_ModelFrameEverySlotWorking(benchmark::State& state) {
  SingletonRegistry::DestroyAllForTests();
  PrefStore::Current().OpenInMemory();
  PrefStore::Current().SetInt("IS_GUIDE", 0);
  ResetTables();
  Time::Reset();
  CurrencyMgr::Instance().Init();
  BoostMgr::Instance().Init();
  UpgradeMgr::Instance().Init();
  GuideMgr::Instance().Init();
  ADMgr::Instance().Init();
  WorldMgr::Instance().Init();

  WorldInfo& world = *WorldMgr::Instance().CurWorld();
  ViewSink sink;
  LoopGhost ghosts[GraveInfo::MAX_GRAVE][3];
  for (int s = 0; s < GraveInfo::MAX_GRAVE; ++s) {
    GraveItemInfo& slot = *world.graveInfo->At(s);
    slot.SetUnlockState(UnlockState::Unlock);
    slot.refreshCountAction.Add(&sink, &ViewSink::OnCount);
    for (LoopGhost& g : ghosts[s]) {
      g.slot = &slot;
      slot.AddOffsetCount(1);
      slot.AddWait(&g);
    }
  }
  for (int h = 0; h < HouseInfo::MAX_HOUSE; ++h) {
    HouseItemInfo& house = *world.houseInfo->InfoList()[h];
    house.createAction.Add(&sink, &ViewSink::OnCreate);
    house.refreshTimeAction.Add(&sink, &ViewSink::OnTime);
    house.SetToWait();
    if (h < 3) {
      house.SetToReady();
      house.Unlock();
    }
  }
  WorldMgr::Instance().RefreshIncome();
  auto startBoosts = [] {
    for (ADType t : {ADType::DoubleGain, ADType::Speed, ADType::Bat})
      Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(t)});
  };
  startBoosts();
  ADMgr& ad = ADMgr::Instance();

  LoopGhost::entries = 0;
  AllocationCounter allocations;
  for (auto _ : state) {
    Time::BeginFrame(1.0f / 60.0f);
    BoostMgr::Instance().Update();
    WorldMgr::Instance().Update();
    ad.Update();
    if (ad.doubleGainTimer < 1.0f) startBoosts();  // keep them running past 300 s
  }
  state.counters["allocs/frame"] = allocations.PerIteration(state);
  // Proof of work: under the bat each slot lets a ghost in every 60 frames
  // (1/6 entries per frame over ten slots); three houses release one person
  // each per 90 frames.
  const double frames = static_cast<double>(state.iterations());
  state.counters["entries/frame"] = static_cast<double>(LoopGhost::entries) / frames;
  state.counters["people/frame"] = static_cast<double>(sink.people) / frames;
  benchmark::DoNotOptimize(sink);
  SingletonRegistry::DestroyAllForTests();
  RefWorld::cacheMap.Clear();
  RefHouse::cacheMap.Clear();
  PrefStore::Current().OpenInMemory();
}
BENCHMARK(BM_ModelFrameEverySlotWorking);

// The slot choice a reaper makes for each ghost it hands over: ten working
// slots, all tied, so the draw among ten candidates is taken every time.
void BM_LeastGraveIndexTenTied(benchmark::State& state) {
  SingletonRegistry::DestroyAllForTests();
  PrefStore::Current().OpenInMemory();
  ResetTables();
  CurrencyMgr::Instance().Init();
  WorldMgr::Instance().Init();
  GraveInfo& row = *WorldMgr::Instance().CurWorld()->graveInfo;
  for (int s = 0; s < GraveInfo::MAX_GRAVE; ++s) row.At(s)->SetUnlockState(UnlockState::Unlock);
  AllocationCounter allocations;
  int sum = 0;
  for (auto _ : state) sum += WorldMgr::Instance().GetLeastGraveIndex();
  state.counters["allocs/op"] = allocations.PerIteration(state);
  benchmark::DoNotOptimize(sum);
  SingletonRegistry::DestroyAllForTests();
  RefWorld::cacheMap.Clear();
  RefHouse::cacheMap.Clear();
  PrefStore::Current().OpenInMemory();
}
BENCHMARK(BM_LeastGraveIndexTenTied);

}  // namespace
}  // namespace reaper
