#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "engine/store/PrefStore.h"
#include "game/core/Send.h"
#include "game/model/HouseInfo.h"
#include "game/model/WorldMgr.h"
#include "support/LogCapture.h"
#include "support/game/BusRecorder.h"

namespace reaper::test {
namespace {

struct HouseWatcher {
  int created = 0, ready = 0;
  std::vector<float> left;
  void OnCreate() { ++created; }
  void OnReady() { ++ready; }
  void OnTime(float seconds) { left.push_back(seconds); }
  // The house calls back through this pointer, so the watcher has to stay alive for as long as the
  // house is driven.
  void Bind(HouseItemInfo& h) {
    h.createAction.Add(this, &HouseWatcher::OnCreate);
    h.readyAction.Add(this, &HouseWatcher::OnReady);
    h.refreshTimeAction.Add(this, &HouseWatcher::OnTime);
  }
};

class HouseTest : public ModelFixture {
 protected:
  // The base set-up clears and fills the tables, so the shorter build must be added after it.
  // Table rows count from 1: row 1 belongs to house 0, and row 2, with 3 minutes, gives house 1
  // its 180 s.
  void SetUp() override {
    ModelFixture::SetUp();
    AddHouse(1, 0.5f);  // 30 s of building for house 0
  }
  // Restart destroys the world that row points into, so the pointer is fetched again here.
  void Start() {
    WorldMgr::Instance().Init();
    row = WorldMgr::Instance().CurWorld()->houseInfo.get();
  }
  HouseItemInfo& House(int i) { return *row->InfoList()[i]; }
  // The frame time is set before the update that consumes it. The tests pass 0.25 s, which a float
  // holds exactly, so many frames add up without rounding error.
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
      Frame(dt);
      WorldMgr::Instance().Update();
    }
  }
  // Sends the message that OfflineMgr sends on a return to the game, so these tests need neither
  // the clock nor a saved stamp.
  void ComeBackAfter(std::int64_t seconds) { Send::SendMsg(SendType::MinusOfflineTime, {MsgValue(seconds)}); }
  HouseInfo* row = nullptr;
};

TEST_F(HouseTest, PricesFollowTheGraveSlotsOfTheCurrentWorld) {
  Start();
  const double prices[] = {0, 140000, 2.6e7, 3.8e9, 5e11};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(House(i).GetUnlockCost(), prices[i]) << "house " << i;
    EXPECT_EQ(House(i).GetState(), UnlockState::Lock);
  }
  EXPECT_EQ(row->GetNextInfo(), &House(0));
  // Gold equal to the price is enough, and one coin less is not. The house is still in state Lock
  // while this is asked.
  SetGold(140000);
  EXPECT_TRUE(House(1).CheckCanUnlock());
  SetGold(139999);
  EXPECT_FALSE(House(1).CheckCanUnlock());
}

TEST_F(HouseTest, BuildRunsInPlayThenCompletesAndReleasesPeople) {
  Start();
  HouseWatcher w;
  w.Bind(House(0));
  House(0).SetToWait();
  EXPECT_EQ(House(0).GetState(), UnlockState::WaitLock);
  EXPECT_EQ(w.left, (std::vector<float>{30.0f}));
  // 119 frames of 0.25 s make 29.75 s, which leaves one frame of the 30 s build.
  Frames(119, 0.25f);
  EXPECT_FLOAT_EQ(House(0).GetUnlockLeft(), 0.25f);
  EXPECT_FLOAT_EQ(PrefStore::Current().GetFloat("House_1_0_UNLOCK_LEFT"), 0.25f);  // written as it runs
  EXPECT_EQ(w.ready, 0);
  Frames(1, 0.25f);
  EXPECT_EQ(w.ready, 1);
  EXPECT_TRUE(House(0).ReadyToUnlock());
  EXPECT_FLOAT_EQ(w.left.back(), 0.0f);
  Frames(8, 0.25f);
  EXPECT_EQ(w.ready, 1);  // ready once; the timer stands still

  BusRecorder bus;
  House(0).Unlock();
  // Keeps just these two types, so other messages sent by Unlock do not matter; UnlockHouse has to
  // come before TryInterAD.
  std::vector<SendType> order;
  for (SendType t : bus.Types())
    if (t == SendType::UnlockHouse || t == SendType::TryInterAD) order.push_back(t);
  EXPECT_EQ(order, (std::vector<SendType>{SendType::UnlockHouse, SendType::TryInterAD}));
  EXPECT_EQ(row->GetUnlockHouseCount(), 1);
  EXPECT_EQ(row->GetNextInfo(), &House(1));

  Frames(12, 0.25f);  // 3 s: one person every 1.5 s
  EXPECT_EQ(w.created, 2);
}

TEST_F(HouseTest, AFullSceneHoldsTheReleaseTimerWhereItWas) {
  Start();
  HouseWatcher w;
  w.Bind(House(0));
  House(0).SetToWait();
  House(0).SetToReady();
  House(0).Unlock();
  bool full = false;
  ModelHooks::isPeopleFull = [&full] { return full; };
  Frames(5, 0.25f);  // 1.25 s counted
  full = true;
  // Ten seconds pass with the scene full. The timer neither runs nor resets, so it still reads
  // 1.25 s and a single further frame brings it to the 1.5 s needed for a person.
  Frames(40, 0.25f);
  EXPECT_EQ(w.created, 0);
  EXPECT_FLOAT_EQ(House(0).createTimer, 1.25f);
  full = false;
  Frames(1, 0.25f);
  EXPECT_EQ(w.created, 1);
}

TEST_F(HouseTest, TimeAwayShortensTheBuildButNeverLengthensIt) {
  struct Row {
    std::int64_t away;
    float left;
    bool ready;
  };
  // The time left is 30 s minus the time away, kept between 0 and 30. Three days away (259200 s)
  // stops at 0, and a negative time away adds nothing.
  const Row rows[] = {{10, 20.0f, false},   {29, 1.0f, false}, {30, 0.0f, true},
                      {259200, 0.0f, true}, {0, 30.0f, false}, {-500, 30.0f, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE("away " + std::to_string(r.away));
    // Each row needs an unbought house, so both the managers and the saved values of the previous
    // row are thrown away before Start.
    Restart();
    PrefStore::Current().OpenInMemory();
    Start();
    HouseWatcher w;
    w.Bind(House(0));
    House(0).SetToWait();
    ComeBackAfter(r.away);
    EXPECT_FLOAT_EQ(House(0).GetUnlockLeft(), r.left);
    EXPECT_EQ(House(0).ReadyToUnlock(), r.ready);
    EXPECT_EQ(w.ready, r.ready ? 1 : 0);
    EXPECT_FLOAT_EQ(PrefStore::Current().GetFloat("House_1_0_UNLOCK_LEFT", 30.0f), r.left)
        << "saved (unwritten reads as the full build)";
    EXPECT_FLOAT_EQ(House(1).GetUnlockLeft(), 180.0f);  // not bought: untouched
  }
}

TEST_F(HouseTest, BuildTimeLeftSurvivesARestartAndIsKeptInsideTheBuild) {
  Start();
  House(0).SetToWait();
  Frames(40, 0.25f);
  Restart();
  Start();
  EXPECT_EQ(House(0).GetState(), UnlockState::WaitLock);
  EXPECT_FLOAT_EQ(House(0).GetUnlockLeft(), 20.0f);
  EXPECT_FLOAT_EQ(House(0).createTimer, 0.0f);

  // An old save, a changed table or a damaged value: played inside the
  // build, saved as it was until the timer runs again.
  struct Row {
    float stored;
    float played;
  };
  // Values above the build length play as the full 30 s and values below zero as 0, which makes
  // the house ready at once.
  const Row rows[] = {{5000.0f, 30.0f}, {-12.0f, 0.0f}, {-3e38f, 0.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE("stored " + std::to_string(r.stored));
    PrefStore::Current().SetFloat("House_1_0_UNLOCK_LEFT", r.stored);
    Restart();
    LogCapture log;
    Start();
    EXPECT_FLOAT_EQ(House(0).GetUnlockLeft(), r.played);
    EXPECT_EQ(House(0).ReadyToUnlock(), r.played == 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "House_1_0_UNLOCK_LEFT"));
    EXPECT_FLOAT_EQ(PrefStore::Current().GetFloat("House_1_0_UNLOCK_LEFT"), r.stored);
  }

  // A shorter build in a damaged table, then the right table again.
  PrefStore::Current().SetFloat("House_1_0_UNLOCK_LEFT", 20.0f);
  AddHouse(1, 0.1f);
  Restart();
  Start();
  // 0.1 minutes is 6 s, so the stored 20 s is cut to 6 for play. The cut is not saved, which is
  // why the right table brings the 20 s back below.
  EXPECT_FLOAT_EQ(House(0).GetUnlockLeft(), 6.0f);
  AddHouse(1, 0.5f);
  Restart();
  Start();
  EXPECT_FLOAT_EQ(House(0).GetUnlockLeft(), 20.0f);
}

TEST_F(HouseTest, AHouseMissingFromTheTableIsReadyAtOnce) {
  // With no row there is no build time, so buying the house leaves nothing to wait for.
  RefHouse::cacheMap.Clear();
  LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains("Not found house index:1"));
  HouseWatcher w;
  w.Bind(House(0));
  House(0).SetToWait();
  EXPECT_TRUE(House(0).ReadyToUnlock());
  Frames(4, 0.25f);
  EXPECT_EQ(w.ready, 0);  // already ready when bought: no ready call
}

// Houses are bought in order, and the next only once the one before is
// complete. A saved row that says otherwise (a damaged store) is put back in
// order: every house before the last one bought counts as complete, that one
// keeps its state and build time, and nothing bought is taken back.
TEST_F(HouseTest, ASavedRowOutOfBuyingOrderIsPutBackInOrder) {
  struct Case {
    const char* saved;  // U complete, W bought and building, L not bought; house 0 first
    const char* loaded;
    bool warned;
  };
  const Case cases[] = {
      {"LULLL", "UULLL", true},  // a house complete after one never bought
      {"LLWLL", "UUWLL", true},  // one building after two never bought
      {"UWULL", "UUULL", true},  // one complete after one still building
      {"WWLLL", "UWLLL", true},  // two building at once
      {"UUWLL", "UUWLL", false}, {"UUUUU", "UUUUU", false}, {"LLLLL", "LLLLL", false},
  };
  const auto letter = [](UnlockState s) {
    return s == UnlockState::Unlock ? 'U' : s == UnlockState::WaitLock ? 'W' : 'L';
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    Restart();
    PrefStore::Current().OpenInMemory();
    for (int i = 0; i < HouseInfo::MAX_HOUSE; ++i) {
      const char l = c.saved[i];
      const std::string key = "House_1_" + std::to_string(i) + "_";
      PrefStore::Current().SetString(key + "UNLOCK_STATE", l == 'U' ? "Unlock" : l == 'W' ? "WaitLock" : "Lock");
      PrefStore::Current().SetFloat(key + "UNLOCK_LEFT", 20.0f);
    }
    LogCapture log;
    Start();
    std::string loaded, stored;
    for (int i = 0; i < HouseInfo::MAX_HOUSE; ++i) {
      loaded += letter(House(i).GetState());
      stored += PrefStore::Current().GetString("House_1_" + std::to_string(i) + "_UNLOCK_STATE").substr(0, 1);
    }
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(stored, loaded);
    EXPECT_EQ(log.Count("HouseInfo: the saved house row of world 1"), c.warned ? 1 : 0) << log.Dump();
    // The house still building goes on from where it was.
    const std::size_t building = loaded.find('W');
    if (building != std::string::npos) {
      EXPECT_FLOAT_EQ(House(static_cast<int>(building)).GetUnlockLeft(), 20.0f);
      EXPECT_EQ(row->GetNextInfo(), &House(static_cast<int>(building)));
    }
  }
}

TEST_F(HouseTest, AllFiveCompletedLeavesNothingToBuild) {
  Start();
  SetGold(1e13);
  for (int i = 0; i < 5; ++i) {
    HouseItemInfo* next = row->GetNextInfo();
    // Stops the test if the order is wrong, before next is used; GetNextInfo can return null.
    ASSERT_EQ(next, &House(i));
    next->SetToWait();
    next->SetToReady();
    next->Unlock();
  }
  EXPECT_EQ(row->GetNextInfo(), nullptr);
  EXPECT_EQ(WorldMgr::Instance().GetUnlockHouseCount(), 5);
  // House 0 is free and the other four cost 503826140000 together, which shows that each price was
  // taken once over the three calls.
  EXPECT_DOUBLE_EQ(Gold(), 1e13 - (140000 + 2.6e7 + 3.8e9 + 5e11));
}

}  // namespace
}  // namespace reaper::test
