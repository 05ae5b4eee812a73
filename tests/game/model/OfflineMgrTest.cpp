/*
 * Checks how time away is measured from a saved stamp and what a return to the game sets off.
 * OnPause(true) saves the current wall clock as OfflineDate; OnPause(false) sends the whole time
 * away as MinusOfflineTime, opens the reward window if enough time counts, and stamps again. The
 * reward time is capped at 300 s, but the message is not. Init must come first, and the clock
 * moves only when a test advances it, so each expected number follows from the fixture's start
 * time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "engine/store/PrefStore.h"
#include "game/model/OfflineMgr.h"
#include "game/model/WorldMgr.h"
#include "support/LogCapture.h"
#include "support/game/BusRecorder.h"

namespace reaper::test {
namespace {

class OfflineMgrTest : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    // Set after the base set-up, which resets the hooks.
    ModelHooks::openOfflineWindow = [this](std::int64_t s) { windows.push_back(s); };
  }
  // The time away each MinusOfflineTime carried.
  static std::vector<std::int64_t> Sent(const BusRecorder& bus) {
    std::vector<std::int64_t> out;
    // The first payload value is the time away in seconds. An empty result means that no message
    // was sent, which differs from a message carrying 0.
    for (const auto& m : bus.Messages())
      if (m.type == SendType::MinusOfflineTime) out.push_back(m.payload.at(0).AsLong());
    return out;
  }
  std::vector<std::int64_t> windows;
};

TEST_F(OfflineMgrTest, TheRewardCountsAtMostFiveMinutesAndOnlyFromFiveMinutes) {
  struct Row {
    std::int64_t away;
    std::int64_t window;  // counted seconds the window opens with; 0 = no window
  };
  // The limit is inclusive: 299 s opens nothing and 300 s opens the window. Since the count is
  // also capped at 300, a window opens with 300 or not at all.
  const Row rows[] = {{299, 0}, {300, 300}, {301, 300}, {259200, 300}, {1, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE("away " + std::to_string(r.away));
    windows.clear();
    OfflineMgr& mgr = OfflineMgr::Instance();
    mgr.Init();
    mgr.OnPause(true);
    clock_.AdvanceSeconds(static_cast<double>(r.away));
    // Receives the uncapped time, while the return value is the capped one. Asking does not move
    // the stamp, because the return below still reports the whole time.
    std::int64_t whole = 0;
    EXPECT_EQ(mgr.CountOffTime(whole), r.away < 300 ? r.away : 300);
    EXPECT_EQ(whole, r.away);
    BusRecorder bus;
    LogCapture log;
    mgr.OnPause(false);
    EXPECT_EQ(Sent(bus), (std::vector<std::int64_t>{r.away}));  // the whole time, not capped
    EXPECT_TRUE(log.Contains("OffTime :" + std::to_string(r.away < 300 ? r.away : 300)));
    EXPECT_EQ(windows, r.window ? std::vector<std::int64_t>{r.window} : std::vector<std::int64_t>{});
  }
}

TEST_F(OfflineMgrTest, TheSecondReturnInARowCountsNothing) {
  OfflineMgr& mgr = OfflineMgr::Instance();
  mgr.Init();
  mgr.OnPause(true);
  clock_.AdvanceSeconds(1000);
  BusRecorder bus;
  mgr.OnPause(false);  // focus back
  // The first return stamped the current time, so the second finds 0 s gone. Without that, the
  // same 1000 s would shorten builds twice and open a second window.
  mgr.OnPause(false);  // play starting
  EXPECT_EQ(Sent(bus), (std::vector<std::int64_t>{1000, 0}));
  EXPECT_EQ(windows.size(), 1u);
  EXPECT_EQ(PrefStore::Current().GetString("OfflineDate"), std::to_string(kStart + 1000));
}

TEST_F(OfflineMgrTest, AFreshStoreCountsNoTimeAway) {
  OfflineMgr& mgr = OfflineMgr::Instance();
  BusRecorder bus;
  // Before Init even a message carrying 0 is not sent.
  mgr.OnPause(false);  // before Init: nothing
  EXPECT_TRUE(bus.Messages().empty());
  mgr.Init();
  mgr.OnPause(false);
  EXPECT_EQ(Sent(bus), (std::vector<std::int64_t>{0}));
  EXPECT_TRUE(windows.empty());
}

TEST_F(OfflineMgrTest, TheStampSurvivesARestartAndFeedsTheHouses) {
  AddHouse(1, 0.5f);
  WorldMgr::Instance().Init();
  OfflineMgr::Instance().Init();
  WorldMgr::Instance().CurWorld()->houseInfo->InfoList()[0]->SetToWait();
  OfflineMgr::Instance().OnPause(true);  // quit
  Restart();
  clock_.AdvanceSeconds(12);
  // The houses have to exist again before OnPause(false), since the message it sends is what
  // shortens their build. The 30 s build loses the 12 s away and has 18 s left.
  WorldMgr::Instance().Init();
  OfflineMgr::Instance().Init();
  OfflineMgr::Instance().OnPause(false);
  EXPECT_FLOAT_EQ(WorldMgr::Instance().CurWorld()->houseInfo->InfoList()[0]->GetUnlockLeft(), 18.0f);
  EXPECT_TRUE(windows.empty());
}

TEST_F(OfflineMgrTest, AClockSetBackwardsCountsNoTimeAndAddsNoBuildTime) {
  AddHouse(1, 0.5f);
  WorldMgr::Instance().Init();
  OfflineMgr& mgr = OfflineMgr::Instance();
  mgr.Init();
  HouseItemInfo& house = *WorldMgr::Instance().CurWorld()->houseInfo->InfoList()[0];
  house.SetToWait();
  mgr.OnPause(true);
  // The clock now reads 4000 s before the stamp. A plain difference of -4000 would lengthen the
  // build when subtracted, so 0 is sent and a warning names the gap.
  clock_.AdvanceSeconds(-4000);
  BusRecorder bus;
  LogCapture log;
  mgr.OnPause(false);
  EXPECT_EQ(Sent(bus), (std::vector<std::int64_t>{0}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "4000 s behind"));
  EXPECT_FLOAT_EQ(house.GetUnlockLeft(), 30.0f);
  EXPECT_TRUE(windows.empty());
}

// A damaged or hand-edited stamp must neither overflow the subtraction nor
// hand out build time or a reward; a plain earlier stamp counts right after
// the start, before any pause.
TEST_F(OfflineMgrTest, StoredStampsCountOnlyTimeThatCanHavePassed) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Row {
    std::string stored;
    std::int64_t whole;    // CountOffTime's whole time right after Init
    std::int64_t counted;  // its return
    std::int64_t sent;     // MinusOfflineTime on return
  };
  // The second row shows all three views of one stamp: 4000 s whole, 300 s counted, 4000 s sent.
  // Subtracting the smallest 64-bit value from the current time would overflow, and a stamp of -1
  // would give about 1.7 billion seconds. Stamps later than now count nothing, whether by 60 s or
  // by far more.
  const Row rows[] = {
      {std::to_string(kStart - 120), 120, 120, 120},
      {std::to_string(kStart - 4000), 4000, 300, 4000},
      {std::to_string(kMin), 0, 0, 0},
      {"-1", 0, 0, 0},
      {std::to_string(kMax), 0, 0, 0},
      {std::to_string(kStart + 60), 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("stored " + r.stored);
    windows.clear();
    PrefStore::Current().SetString("OfflineDate", r.stored);
    OfflineMgr& mgr = OfflineMgr::Instance();
    // Init reads the stamp from the store again, so the same manager serves every row without a
    // Restart.
    mgr.Init();
    // A value that no row expects, so a result of 0 proves that CountOffTime wrote it.
    std::int64_t whole = -7;
    EXPECT_EQ(mgr.CountOffTime(whole), r.counted);
    EXPECT_EQ(whole, r.whole);
    BusRecorder bus;
    mgr.OnPause(false);
    EXPECT_EQ(Sent(bus), (std::vector<std::int64_t>{r.sent}));
    EXPECT_EQ(windows.size(), r.counted >= 300 ? 1u : 0u);
    // The return replaces the stored stamp with the current time, so a damaged value does not
    // outlast it.
    EXPECT_EQ(PrefStore::Current().GetString("OfflineDate"), std::to_string(kStart));
  }
}

TEST_F(OfflineMgrTest, WithNoWindowSetUpTheRewardIsSkippedWithALine) {
  ModelHooks::openOfflineWindow = nullptr;
  OfflineMgr& mgr = OfflineMgr::Instance();
  mgr.Init();
  mgr.OnPause(true);
  // 600 s is enough for a reward, so the manager gets as far as the window hook and has to notice
  // that it is empty.
  clock_.AdvanceSeconds(600);
  LogCapture log;
  mgr.OnPause(false);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no offline window"));
}

}  // namespace
}  // namespace reaper::test
