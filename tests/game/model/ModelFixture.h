#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/run/Time.h"
#include "engine/store/PrefStore.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/RefHouse.h"
#include "game/core/RefProduct.h"
#include "game/core/RefUpgrade.h"
#include "game/core/RefWorld.h"
#include "game/core/Singleton.h"
#include "game/model/IGraveGhost.h"
#include "game/model/ModelHooks.h"
#include "game/services/SDKBundle.h"

namespace reaper::test {

// A ghost that writes down what its grave asked of it.
struct FakeGhost : IGraveGhost {
  std::vector<int> places;  // every WaitRefresh, in order
  int enterCount = 0;       // SwitchToEnterCount calls
  int moveEnter = 0;        // SwitchToMoveEnter calls
  void WaitRefresh(int place) override { places.push_back(place); }
  void SwitchToEnterCount() override { ++enterCount; }
  void SwitchToMoveEnter() override { ++moveEnter; }
};

// Every model test starts from nothing: no singletons, an empty in-memory
// store, frame time at zero, a fixed seed and a wall clock that only moves
// when told. Tables are small and written here, so each number in a test
// can be traced to its row.
class ModelFixture : public ::testing::Test {
 protected:
  static constexpr std::int64_t kStart = 1'700'000'000;  // seconds since 1970

  void SetUp() override {
    SingletonRegistry::DestroyAllForTests();
    PrefStore::Current().OpenInMemory();
    Time::Reset();
    Random::Global().SetSeed(12345);
    ModelHooks::Reset();
    clock_.SetSeconds(static_cast<double>(kStart));
    WallClock::Inject(&clock_);
    ClearTables();
    AddWorld(1);
    AddWorld(2);
    for (int i = 1; i <= 5; ++i) AddHouse(i, 1.0f + static_cast<float>(i));  // minutes
    AddUpgrade(1, UpgradeType::Hire, 5);
    AddUpgrade(2, UpgradeType::Speed, 20);
    AddUpgrade(3, UpgradeType::Capacity, 20);
  }

  void TearDown() override {
    SingletonRegistry::DestroyAllForTests();
    ModelHooks::Reset();
    WallClock::Inject(nullptr);
    ClearTables();
    PrefStore::Current().OpenInMemory();
    Time::Reset();
  }

  static void ClearTables() {
    RefWorld::cacheMap.Clear();
    RefHouse::cacheMap.Clear();
    RefUpgrade::cacheMap.Clear();
    RefProduct::cacheMap.Clear();
  }
  static void AddWorld(int index) {
    auto r = std::make_unique<RefWorld>();
    r->Index = index;
    r->Name = "World" + std::to_string(index);
    RefWorld::cacheMap.Set(index, std::move(r));
  }
  static void AddHouse(int index, float minutes) {
    auto r = std::make_unique<RefHouse>();
    r->Index = index;
    r->UnlockTime = minutes;
    RefHouse::cacheMap.Set(index, std::move(r));
  }
  static void AddUpgrade(int index, UpgradeType type, int maxLv) {
    auto r = std::make_unique<RefUpgrade>();
    r->Index = index;
    r->UpgradeType = type;
    r->MaxLv = maxLv;
    RefUpgrade::cacheMap.Set(index, std::move(r));
  }

  // Ends this run of the game and keeps what it saved, like quitting and
  // starting again: the managers are made anew from the store.
  static void Restart() { SingletonRegistry::DestroyAllForTests(); }

  static void SetGold(double gold) { CurrencyMgr::Instance().SetGold(gold); }
  static double Gold() { return CurrencyMgr::Instance().Gold(); }

  // Starts a frame of `dt` seconds; the caller ticks what it tests.
  static void Frame(float dt) { Time::BeginFrame(dt); }

  ManualWallClock clock_;
};

}  // namespace reaper::test
