/*
 * Checks a single grave slot: its prices, gains, star steps, prestige and saved state, then the
 * queue and timer that let waiting ghosts in. The economy tests set a level and call RefreshData
 * before they read the gain or step that follows from it. The queue tests announce a ghost with
 * AddOffsetCount, queue it with AddWait, start the timer with CheckFirst and then call Update once
 * per frame. Callbacks are recorded by SlotWatcher and bus messages by BusRecorder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "engine/store/PrefStore.h"
#include "game/core/Send.h"
#include "game/model/ADMgr.h"
#include "game/model/ADType.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/WorldMgr.h"
#include "support/LogCapture.h"
#include "support/game/BusRecorder.h"

namespace reaper::test {
namespace {

// What a view bound to the slot would see, in order.
struct SlotWatcher {
  // Unlock, upgrade and step share one list so that their relative order can be checked; the fill
  // values are kept apart in counts.
  std::vector<std::string> calls;
  std::vector<float> counts;
  void OnUnlock() { calls.push_back("unlock"); }
  void OnUpgrade() { calls.push_back("upgrade"); }
  void OnStep(bool first) { calls.push_back(first ? "step(true)" : "step(false)"); }
  void OnCount(float fill) { counts.push_back(fill); }
  // The slot calls back into this watcher, so it may fire these actions only while the watcher is
  // alive.
  void Bind(GraveItemInfo& slot) {
    slot.unlockAction.Add(this, &SlotWatcher::OnUnlock);
    slot.upgradeAction.Add(this, &SlotWatcher::OnUpgrade);
    slot.stepAddAction.Add(this, &SlotWatcher::OnStep);
    slot.refreshCountAction.Add(this, &SlotWatcher::OnCount);
  }
};

using GraveEconomyTest = ModelFixture;

struct PriceRow {
  int world, slot;
  double unlock, gain1, gain25, upFrom1, upFrom24;
};

TEST_F(GraveEconomyTest, PricesAndGainsFollowTheBalanceTable) {
  // The gain is 4 x 10^(lineIndex - 1) x (10 + 7 x (level - 1)): the first row has 4 x 10 = 40 at
  // level 1 and 4 x 178 = 712 at level 25. The upgrade price grows in step with the level, so
  // level 24 costs 24 x 120 = 2880.
  const PriceRow rows[] = {
      {1, 0, 0, 40, 712, 120, 2880},
      {1, 1, 8000, 400, 7120, 2400, 57600},
      {1, 2, 140000, 4000, 71200, 36000, 864000},
      {1, 9, 5.6e12, 4e10, 7.12e11, 1.2e12, 2.88e13},
      {2, 0, 2e12, 4e11, 7.12e12, 1.2e12, 2.88e13},
  };
  for (const PriceRow& r : rows) {
    SCOPED_TRACE("world " + std::to_string(r.world) + " slot " + std::to_string(r.slot));
    GraveItemInfo slot(r.world, r.slot);
    EXPECT_DOUBLE_EQ(slot.GetUnlockCost(), r.unlock);
    EXPECT_DOUBLE_EQ(slot.gain, r.gain1);
    // With -1 the price is the one for level 1, where a fresh slot stands; 24 names a level the
    // slot has not reached.
    EXPECT_DOUBLE_EQ(slot.GetUpgradeCost(-1), r.upFrom1);
    EXPECT_DOUBLE_EQ(slot.GetUpgradeCost(24), r.upFrom24);
    EXPECT_DOUBLE_EQ(slot.GetPerSecondIncome(), r.gain1 / 2.0);
    slot.SetLevel(25);
    slot.RefreshData();
    EXPECT_DOUBLE_EQ(slot.gain, r.gain25);
  }
}

TEST_F(GraveEconomyTest, StarStepsAndFillByLevel) {
  struct Row {
    int level, step;
    float progress;
  };
  // Stars come at levels 5, 10, 15 and 25, and the fill is the share of the way to the next one.
  // Level 16 is 1 of the 10 levels from 15 to 25, hence 0.1; at the top the fill stays at 1
  // instead of dropping to 0.
  const Row rows[] = {{1, 1, 0.2f},  {4, 1, 0.8f},  {5, 2, 0.0f},  {9, 2, 0.8f},  {10, 3, 0.0f},
                      {14, 3, 0.8f}, {15, 4, 0.0f}, {16, 4, 0.1f}, {24, 4, 0.9f}, {25, 5, 1.0f}};
  GraveItemInfo slot(1, 0);
  for (const Row& r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level));
    slot.SetLevel(r.level);
    slot.RefreshData();
    EXPECT_EQ(slot.step, r.step);
    EXPECT_EQ(slot.GetShowStep(), r.step);
    EXPECT_FLOAT_EQ(slot.GetStepProgress(), r.progress);
  }
}

TEST_F(GraveEconomyTest, FreshStoreOffersOnlyTheFirstSlotAndSavesIt) {
  GraveItemInfo first(1, 0), second(1, 1);
  EXPECT_EQ(first.GetUnlockState(), UnlockState::WaitLock);
  EXPECT_EQ(second.GetUnlockState(), UnlockState::Lock);
  EXPECT_EQ(first.GetLevel(), 1);
  EXPECT_EQ(first.lineIndex, 1);
  // Lines number the slots through all worlds, ten to a world and starting at 1: (2 - 1) x 10 + 3
  // + 1 = 14.
  EXPECT_EQ(GraveItemInfo(2, 3).lineIndex, 14);
  // The promotion is written at once, by name.
  EXPECT_EQ(PrefStore::Current().GetString("Grave_1_0_UNLOCK_STATE"), "WaitLock");
  EXPECT_FALSE(PrefStore::Current().HasKey("Grave_1_1_UNLOCK_STATE"));
}

TEST_F(GraveEconomyTest, LevelUpFiresStepOnlyWhenAStarIsReached) {
  GraveItemInfo slot(1, 0);
  slot.SetUnlockState(UnlockState::Unlock);
  // One level short of the star at 5, so the first upgrade below reaches it and the second, to
  // level 6, does not.
  slot.SetLevel(4);
  slot.RefreshData();
  SlotWatcher w;
  w.Bind(slot);
  slot.Upgrade(true);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"upgrade", "step(false)"}));
  w.calls.clear();
  slot.Upgrade(true);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"upgrade"}));
  EXPECT_EQ(slot.GetLevel(), 6);
  EXPECT_EQ(PrefStore::Current().GetInt("Grave_1_0_LEVEL"), 6);
}

TEST_F(GraveEconomyTest, UpgradeChargesTheCurrentLevelAndAnnounces) {
  WorldMgr::Instance().Init();
  GraveItemInfo& slot = *WorldMgr::Instance().CurWorld()->graveInfo->At(0);
  slot.Unlock();
  SetGold(120);
  ASSERT_TRUE(slot.CheckCanUpgrade());  // a balance equal to the price buys
  BusRecorder bus;
  slot.Upgrade(false);
  EXPECT_DOUBLE_EQ(Gold(), 0.0);
  EXPECT_DOUBLE_EQ(WorldMgr::Instance().SecondIncome, 34.0);  // (10 + 7) x 4 / 2
  ASSERT_EQ(bus.Count(SendType::ShowRate), 1);
  // The count asserted above matters here: with no ShowRate message the loop would check nothing
  // and still pass.
  for (const auto& m : bus.Messages()) {
    if (m.type != SendType::ShowRate) continue;
    EXPECT_EQ(m.payload.at(0).AsInt(), 1);  // lineIndex
    EXPECT_EQ(m.payload.at(1).AsInt(), 2);  // new level
  }
  EXPECT_FALSE(slot.CheckCanUpgrade());  // 240 now, 0 left
  // Just short of the price of 240, so the comparison must not round the balance up.
  SetGold(239.999);
  EXPECT_FALSE(slot.CheckCanUpgrade());
}

TEST_F(GraveEconomyTest, TopLevelRefusesUpgradesWhateverTheGold) {
  GraveItemInfo slot(1, 0);
  slot.SetUnlockState(UnlockState::Unlock);
  slot.SetLevel(25);
  slot.RefreshData();
  // Gold far above the price, so a refusal can only come from the level.
  SetGold(1e30);
  EXPECT_TRUE(slot.CheckMax());
  EXPECT_FALSE(slot.CheckCanUpgrade());
  LogCapture log;
  slot.Upgrade(false);  // a caller that skipped the check: refused, nothing charged
  EXPECT_EQ(slot.GetLevel(), 25);
  EXPECT_DOUBLE_EQ(Gold(), 1e30);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "top level"));
}

TEST_F(GraveEconomyTest, PrestigeDoublesTheGainUpToTheSlotsLimit) {
  GraveItemInfo slot(1, 0);
  slot.SetUnlockState(UnlockState::Unlock);
  slot.SetLevel(25);
  slot.RefreshData();
  SlotWatcher w;
  w.Bind(slot);
  ASSERT_TRUE(slot.CheckCanPrestige());
  BusRecorder bus;
  slot.UpgradePrestige();
  // The order is the reverse of a level-up that reaches a star, where upgrade comes before step.
  EXPECT_EQ(w.calls, (std::vector<std::string>{"step(false)", "upgrade"}));
  EXPECT_EQ(slot.GetPrestigeLv(), 1);
  EXPECT_EQ(slot.GetLevel(), 1);
  // Back at level 1 the base gain is 40 again, and one prestige doubles it to 80.
  EXPECT_DOUBLE_EQ(slot.gain, 80.0);
  EXPECT_EQ(slot.step, 1);
  EXPECT_EQ(bus.Types(), (std::vector<SendType>{SendType::UprgadePrestige}));
  EXPECT_EQ(PrefStore::Current().GetInt("Grave_1_0_RESET_LEVEL"), 1);
  slot.SetLevel(25);
  slot.RefreshData();
  EXPECT_FALSE(slot.CheckCanPrestige());  // slot 0 allows one
  EXPECT_TRUE(slot.CheckPrestigeMax());

  GraveItemInfo last(1, 9);
  EXPECT_EQ(last.maxPrestige, 10);
  // Each prestige doubles the profit, so 2 gives 2^2 = 4; asking for 3 gives 2^3 = 8 although the
  // slot is still at 2.
  last.SetPrestigeLv(2);
  last.RefreshData();
  EXPECT_DOUBLE_EQ(last.GetPrestigeProfit(0), 4.0);  // 0 = the current level, not 1
  EXPECT_DOUBLE_EQ(last.GetPrestigeProfit(3), 8.0);
}

TEST_F(GraveEconomyTest, SavedStateComesBackAfterARestart) {
  {
    // The block ends this slot before the restart, so the second one can get its values only from
    // the store. No save call is needed, as the setters write by themselves.
    GraveItemInfo slot(1, 2);
    slot.SetUnlockState(UnlockState::Unlock);
    slot.SetLevel(7);
    slot.SetPrestigeLv(1);
  }
  Restart();
  GraveItemInfo slot(1, 2);
  EXPECT_EQ(slot.GetUnlockState(), UnlockState::Unlock);
  EXPECT_EQ(slot.GetLevel(), 7);
  EXPECT_EQ(slot.GetPrestigeLv(), 1);
  EXPECT_DOUBLE_EQ(slot.gain, 100.0 * (10 + 7 * 6) * 4 * 2);  // 10^(lineIndex 3 - 1), prestige x2
}

TEST_F(GraveEconomyTest, DamagedLevelsAreKeptInRange) {
  // The damaged values must be stored before the slot is built, since its constructor reads them.
  // It brings 99 down to 25 and -3 up to 0, and logs one error for each.
  PrefStore::Current().SetInt("Grave_1_0_LEVEL", 99);
  PrefStore::Current().SetInt("Grave_1_0_RESET_LEVEL", -3);
  LogCapture log;
  GraveItemInfo slot(1, 0);
  EXPECT_EQ(slot.GetLevel(), 25);
  EXPECT_EQ(slot.GetPrestigeLv(), 0);
  EXPECT_EQ(log.ErrorCount(), 2);
  EXPECT_TRUE(std::isfinite(slot.gain));
}

TEST_F(GraveEconomyTest, APriceBeyondDoubleRangeNeverReachesTheBalance) {
  // World 40 puts its first slot at 10^391: the price overflows to infinity.
  GraveItemInfo slot(40, 0);
  ASSERT_TRUE(std::isinf(slot.GetUnlockCost()));
  SetGold(5000);
  LogCapture log;
  slot.Unlock();
  EXPECT_DOUBLE_EQ(Gold(), 5000.0);
  // A refused payment must also leave the slot locked, or it would be handed over for nothing.
  EXPECT_NE(slot.GetUnlockState(), UnlockState::Unlock);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not a finite number"));
}

// The queue and the production timer.
class GraveQueueTest : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    // ADMgr has to be initialised so that the UseAD messages in these tests can switch the bat on
    // and off.
    ADMgr::Instance().Init();
    slot = std::make_unique<GraveItemInfo>(1, 0);
    slot->SetUnlockState(UnlockState::Unlock);
    watcher.Bind(*slot);
  }
  // The ghost is first counted as on its way, then AddWait moves that count into the queue, so
  // offsetCount is back at its old value afterwards.
  void Join(FakeGhost& g) {
    slot->AddOffsetCount(1);
    slot->AddWait(&g);
  }
  // Frames of `dt` until the head is let in; -1 after 1000 frames.
  int FramesUntilEntry(FakeGhost& head, float dt) {
    // Frames are counted from 1, and the limit turns a timer that never fires into a failed check
    // instead of an endless loop.
    for (int frame = 1; frame <= 1000; ++frame) {
      Frame(dt);
      slot->Update();
      if (head.moveEnter) return frame;
    }
    return -1;
  }
  std::unique_ptr<GraveItemInfo> slot;
  SlotWatcher watcher;
};

TEST_F(GraveQueueTest, AGhostCountsFromAssignmentAndIsQueuedOnce) {
  FakeGhost a, b;
  slot->AddOffsetCount(1);
  EXPECT_EQ(slot->GetWaitCount(), 1);  // on its way
  slot->AddWait(&a);
  EXPECT_EQ(slot->GetWaitCount(), 1);  // now in the queue
  slot->AddWait(&a);                   // twice: listed once, counted down once
  EXPECT_EQ(slot->waitList.size(), 1u);
  EXPECT_EQ(slot->offsetCount, 0);
  EXPECT_EQ(a.places, (std::vector<int>{0}));
  Join(b);
  EXPECT_EQ(b.places, (std::vector<int>{1}));
  EXPECT_EQ(slot->GetWaitCount(), 2);
}

TEST_F(GraveQueueTest, OnlyTheHeadStartsTheTimerAndTakesTheGainOfThatMoment) {
  FakeGhost a, b;
  Join(a);
  Join(b);
  // The second in line has no effect: the timer stays off and the ghost is given no gain.
  slot->CheckFirst(&b);
  EXPECT_FALSE(slot->canCountEnter);
  EXPECT_EQ(b.enterCount, 0);
  slot->CheckFirst(&a);
  EXPECT_TRUE(slot->canCountEnter);
  EXPECT_EQ(a.enterCount, 1);
  EXPECT_DOUBLE_EQ(a.gain, 40.0);
  EXPECT_EQ(watcher.counts, (std::vector<float>{0.0f}));
  // The slot's own gain rises to 4 x 17 = 68 here, but the ghost keeps the 40 it was given when
  // the timer started.
  slot->Upgrade(true);  // a level-up while it counts does not change what it pays
  EXPECT_DOUBLE_EQ(a.gain, 40.0);
}

TEST_F(GraveQueueTest, TimerLetsTheHeadInEveryTwoSecondsOrOneUnderTheBat) {
  struct Row {
    bool bat;
    int frames;  // of 0.25 s
  };
  // Under the bat each frame counts double: 4 x 0.25 s x 2 fills the same 2 s as 8 frames without
  // it. Both rows use the same slot, so each round has to leave the queue empty.
  for (const Row r : {Row{false, 8}, Row{true, 4}}) {
    SCOPED_TRACE(r.bat ? "bat" : "no bat");
    Send::SendMsg(SendType::UseAD, {MsgValue(r.bat), MsgValue(ADType::Bat)});
    FakeGhost a, b;
    Join(a);
    Join(b);
    slot->CheckFirst(&a);
    // Drops the 0 that CheckFirst reported, leaving exactly one fill value per frame.
    watcher.counts.clear();
    EXPECT_EQ(FramesUntilEntry(a, 0.25f), r.frames);
    EXPECT_FALSE(slot->canCountEnter);  // stopped until the next head arrives
    EXPECT_EQ(slot->waitList, (std::vector<IGraveGhost*>{&b}));
    EXPECT_EQ(b.places, (std::vector<int>{1, 0}));  // told its new place
    ASSERT_EQ(watcher.counts.size(), static_cast<std::size_t>(r.frames));
    // The fill is the counted time over 2 s: one frame gives 0.25 / 2 = 0.125, or 0.5 / 2 = 0.25
    // under the bat.
    EXPECT_FLOAT_EQ(watcher.counts.front(), r.bat ? 0.25f : 0.125f);
    EXPECT_FLOAT_EQ(watcher.counts.back(), 0.0f);  // the completing frame reports 0
    slot->CheckFirst(&b);
    EXPECT_EQ(FramesUntilEntry(b, 0.25f), r.frames);
    EXPECT_TRUE(slot->waitList.empty());
  }
}

TEST_F(GraveQueueTest, BatEndingMidCountSlowsTheRestBackToRealTime) {
  Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(ADType::Bat)});
  FakeGhost a;
  Join(a);
  slot->CheckFirst(&a);
  for (int i = 0; i < 2; ++i) {  // 0.5 s under the bat: 1 s counted
    Frame(0.25f);
    slot->Update();
  }
  Send::SendMsg(SendType::UseAD, {MsgValue(false), MsgValue(ADType::Bat)});
  // Time already counted is kept. A restarted timer would need 8 frames, and one still running at
  // double speed only 2.
  EXPECT_EQ(FramesUntilEntry(a, 0.25f), 4);  // the remaining 1 s at real time
}

TEST_F(GraveQueueTest, TimerRunningOutOnAnEmptyQueueStopsQuietly) {
  FakeGhost a;
  Join(a);
  slot->CheckFirst(&a);
  slot->waitList.clear();  // the ghost was taken away (pooled) while counting
  watcher.counts.clear();
  for (int i = 0; i < 8; ++i) {
    Frame(0.25f);
    slot->Update();
  }
  EXPECT_FALSE(slot->canCountEnter);
  // Seven frames reach 1.75 s and each reports a fill; the eighth completes the 2 s and finds the
  // queue empty.
  EXPECT_EQ(watcher.counts.size(), 7u);  // no callback on the frame that found nobody
  EXPECT_EQ(a.moveEnter, 0);
}

}  // namespace
}  // namespace reaper::test
