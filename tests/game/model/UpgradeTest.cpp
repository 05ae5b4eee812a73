/*
 * Exercises the upgrade lines: prices, the values they give, buying, saving, clamping of saved
 * levels and the tutorial step tied to hiring. Each test prepares the tables and store it needs,
 * then calls Start to build the managers from them. Levels are set directly where only a formula
 * matters, and bought through Upgrade where gold, messages or storage matter. Restart followed by
 * Start stands for a new run over the same store.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModelFixture.h"
#include "engine/store/PrefStore.h"
#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldMgr.h"
#include "support/LogCapture.h"
#include "support/game/BusRecorder.h"

namespace reaper::test {
namespace {

class UpgradeTest : public ModelFixture {
 protected:
  // Called by the tests and not by SetUp, because rows added with AddUpgrade and levels written to
  // the store have to be there before the managers read them.
  void Start() {
    UpgradeMgr::Instance().Init();
    GuideMgr::Instance().Init();
    WorldMgr::Instance().Init();
  }
  // Index 0 is Hire, 1 Speed and 2 Capacity. Fetch the line again after a Restart instead of
  // keeping the reference, as the managers are set up anew.
  UpgradeInfo& Line(int i) { return *UpgradeMgr::Instance().GetCurList()[i]; }
};

TEST_F(UpgradeTest, PricesAreBorrowedFromTheGravesOfTheCurrentWorld) {
  Start();
  const double hire[] = {0, 8000, 2e6, 3.2e8, 4.4e10, 5.6e12};
  for (int level = 0; level <= 5; ++level) {
    Line(0).SetLevel(level);
    EXPECT_DOUBLE_EQ(Line(0).GetCost(), hire[level]) << "Hire level " << level;
  }
  // The figures fit a base price times the next level, with the base changing every three levels:
  // 120 times 1 to 3, 2400 times 4 to 6, then 36000 times 7 = 252000.
  const double speed[] = {120, 240, 360, 9600, 12000, 14400, 252000};
  for (int level = 0; level <= 6; ++level) {
    Line(1).SetLevel(level);
    Line(2).SetLevel(level);
    EXPECT_DOUBLE_EQ(Line(1).GetCost(), speed[level]) << "Speed level " << level;
    EXPECT_DOUBLE_EQ(Line(2).GetCost(), speed[level]) << "Capacity level " << level;
  }
}

TEST_F(UpgradeTest, ValuesByTypeAndLevel) {
  Start();
  UpgradeMgr& mgr = UpgradeMgr::Instance();
  EXPECT_FLOAT_EQ(mgr.GetValue(UpgradeType::Hire), 0.0f);
  EXPECT_FLOAT_EQ(mgr.GetValue(UpgradeType::Speed), 0.0f);
  // Capacity starts at 1 where the others start at 0, so level 4 gives 5 below.
  EXPECT_FLOAT_EQ(mgr.GetValue(UpgradeType::Capacity), 1.0f);
  Line(0).SetLevel(2);
  Line(1).SetLevel(3);
  Line(2).SetLevel(4);
  EXPECT_FLOAT_EQ(mgr.GetValue(UpgradeType::Hire), 2.0f);
  EXPECT_FLOAT_EQ(mgr.GetValue(UpgradeType::Speed), 0.15f);
  // Speed adds 0.05 a level and is used as a bonus on a base: level 3 turns 5 into 5 * 1.15 =
  // 5.75.
  EXPECT_FLOAT_EQ(5.0f * (mgr.GetValue(UpgradeType::Speed) + 1.0f), 5.75f);
  EXPECT_FLOAT_EQ(mgr.GetValue(UpgradeType::Capacity), 5.0f);
}

TEST_F(UpgradeTest, FirstHireIsFreeAndEveryBuyIsSavedAndAnnounced) {
  Start();
  // Passes without any gold having been given, because level 0 costs nothing.
  ASSERT_TRUE(Line(0).CheckCanUpgrade());
  // Created after Start, so it records the purchase and not the messages of the setup.
  BusRecorder bus;
  Line(0).Upgrade(false);
  EXPECT_EQ(Line(0).GetLevel(), 1);
  EXPECT_EQ(PrefStore::Current().GetInt("Upgrade_1_1_LEVEL"), 1);
  ASSERT_EQ(bus.Count(SendType::UpgradeSuccess), 1);
  for (const auto& m : bus.Messages()) {
    if (m.type == SendType::UpgradeSuccess) {
      EXPECT_EQ(m.payload.at(0).AsEnum<UpgradeType>(), UpgradeType::Hire);
    }
  }
  // The exact price of level 1, so the purchase must leave zero.
  SetGold(8000);
  EXPECT_TRUE(Line(0).CheckCanUpgrade());
  Line(0).Upgrade(false);
  EXPECT_DOUBLE_EQ(Gold(), 0.0);
  Restart();
  Start();
  EXPECT_EQ(Line(0).GetLevel(), 2);
  EXPECT_FLOAT_EQ(UpgradeMgr::Instance().GetValue(UpgradeType::Hire), 2.0f);
}

TEST_F(UpgradeTest, TheTopLevelCannotBeBoughtWhateverTheGold) {
  Start();
  Line(0).SetLevel(5);
  SetGold(1e30);
  EXPECT_TRUE(Line(0).CheckMax());
  EXPECT_FALSE(Line(0).CheckCanUpgrade());
  // A refused purchase must change neither the level nor the gold, even when the caller skips the
  // check.
  Line(0).Upgrade(false);
  EXPECT_EQ(Line(0).GetLevel(), 5);
  EXPECT_DOUBLE_EQ(Gold(), 1e30);
  Line(1).SetLevel(0);
  EXPECT_TRUE(UpgradeMgr::Instance().CheckCanUpgrade());  // Speed still can
}

// A saved level outside the table's range plays clamped, but the saved value
// waits for the right table (or the player's next purchase).
TEST_F(UpgradeTest, ASavedLevelOutsideTheTableIsClampedInMemoryOnly) {
  struct Row {
    int stored;
    int maxLv;   // Hire's MaxLv this run
    int played;  // level in memory
  };
  // A level above MaxLv plays as MaxLv and a negative one as 0; the last row is in range and must
  // pass unchanged. The lowest int is written as a subtraction because 2147483648 does not fit an
  // int.
  const Row rows[] = {{2, 1, 1}, {7, 5, 5}, {2147483647, 5, 5}, {-3, 5, 0}, {-2147483647 - 1, 5, 0}, {4, 5, 4}};
  for (const Row& r : rows) {
    SCOPED_TRACE("stored " + std::to_string(r.stored) + ", MaxLv " + std::to_string(r.maxLv));
    Restart();
    // Gives each row an empty store, so the level saved for the previous row cannot leak in.
    PrefStore::Current().OpenInMemory();
    AddUpgrade(1, UpgradeType::Hire, r.maxLv);
    PrefStore::Current().SetInt("Upgrade_1_1_LEVEL", r.stored);
    LogCapture log;
    Start();
    EXPECT_EQ(Line(0).GetLevel(), r.played);
    EXPECT_EQ(Line(0).CheckMax(), r.played == r.maxLv);
    // The error line appears exactly when clamping changed the level, so a valid save stays
    // silent.
    EXPECT_EQ(log.Contains(LogLevel::Error, "Upgrade_1_1_LEVEL"), r.played != r.stored);
    EXPECT_EQ(PrefStore::Current().GetInt("Upgrade_1_1_LEVEL"), r.stored);
  }

  // The run after a damaged table finds the saved level again.
  AddUpgrade(1, UpgradeType::Hire, 1);
  PrefStore::Current().SetInt("Upgrade_1_1_LEVEL", 2);
  Restart();
  Start();
  EXPECT_EQ(Line(0).GetLevel(), 1);
  AddUpgrade(1, UpgradeType::Hire, 5);
  Restart();
  Start();
  EXPECT_EQ(Line(0).GetLevel(), 2);
  SetGold(1e12);
  // The purchase counts from the level in memory, 2, and now overwrites the stored one with 3.
  Line(0).Upgrade(false);
  EXPECT_EQ(PrefStore::Current().GetInt("Upgrade_1_1_LEVEL"), 3);
}

TEST_F(UpgradeTest, TwoLinesOfOneTypeReadTheFirstButBothCanBeBought) {
  AddUpgrade(4, UpgradeType::Speed, 10);
  Start();
  ASSERT_EQ(UpgradeMgr::Instance().GetCurList().size(), 4u);
  // Had the second Speed line counted, the value below would be above zero. The lookup by type
  // stops at the first line, still at level 0.
  Line(3).SetLevel(8);
  EXPECT_FLOAT_EQ(UpgradeMgr::Instance().GetValue(UpgradeType::Speed), 0.0f);
  // Goes through although the test gives no gold, unlike the false calls, which pay the price.
  Line(3).Upgrade(true);
  EXPECT_EQ(Line(3).GetLevel(), 9);
}

TEST_F(UpgradeTest, HireAtItsTutorialStepClosesTheWindowAndAdvances) {
  // Saved before Start so that the guide resumes one step ahead of UpgradeHire.
  PrefStore::Current().SetString("CUR_GUIDE", "ClickUpgrade");
  Start();
  int closed = 0;
  ModelHooks::closeUpgradeWindow = [&closed] { ++closed; };
  Send::SendMsg(SendType::NextGuide, Send::Empty());  // the HUD's upgrade button was tapped
  ASSERT_EQ(GuideMgr::Instance().CurGuideType(), GuideType::UpgradeHire);

  Line(1).Upgrade(true);  // Speed at this step: nothing
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(GuideMgr::Instance().CurGuideType(), GuideType::UpgradeHire);
  Line(0).Upgrade(false);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(GuideMgr::Instance().CurGuideType(), GuideType::LookAtDeath);
  Line(0).Upgrade(true);  // outside the step the window stays open
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(GuideMgr::Instance().CurGuideType(), GuideType::LookAtDeath);
}

}  // namespace
}  // namespace reaper::test
