#include <gtest/gtest.h>

#include "game/core/ToolMgr.h"
#include "game/model/ADMgr.h"
#include "game/model/GraveInfo.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/WorldMgr.h"
#include "game/services/SDKBundle.h"
#include "game/ui/ADEvilWindow.h"
#include "game/ui/OfflineWindow.h"
#include "game/ui/OrvMsgTipWindow.h"
#include "game/ui/ResetFloorWindow.h"
#include "tests/game/ui/UiFixture.h"

namespace reaper::test {
namespace {

class RewardWindowsTest : public UiFixture {
 protected:
  static GraveItemInfo* TopGrave() {
    GraveItemInfo* slot = WorldMgr::Instance().CurWorld()->graveInfo->At(0);
    slot->SetLevel(GraveItemInfo::MAX_LEVEL);
    return slot;
  }
};

TEST_F(RewardWindowsTest, MessageTipShowsItsTextThenClosesItselfAfterTwoSeconds) {
  OrvMsgTipWindow::ShowNoAdTip();
  OrvMsgTipWindow* tip = OrvMsgTipWindow::Instance();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(IsOpen("OrvMsgTipWindow"));
  EXPECT_EQ(TextAt(tip, "Root/imgBG/txtTitle"), "No Ad Ready!");
  Run(1.0);
  // A second message while it is up changes the text and keeps the clock.
  OrvMsgTipWindow::ShowTip("Stage {0}", {"3"});
  EXPECT_EQ(TextAt(tip, "Root/imgBG/txtTitle"), "Stage 3");
  Run(0.6);
  EXPECT_TRUE(tip->IsClosing());
  EXPECT_TRUE(IsOpen("OrvMsgTipWindow"));
  Run(0.6);
  EXPECT_FALSE(IsOpen("OrvMsgTipWindow"));

  // The close button starts the fade on the next frame; a new showing is whole again.
  OrvMsgTipWindow::ShowNoAdTip();
  Press(tip, "Root/btnClose");
  Run(0.1);
  EXPECT_TRUE(tip->IsClosing());
  Run(0.5);
  EXPECT_FALSE(IsOpen("OrvMsgTipWindow"));
  OrvMsgTipWindow::ShowNoAdTip();
  Run(1.0);
  EXPECT_TRUE(IsOpen("OrvMsgTipWindow"));
  EXPECT_FALSE(tip->IsClosing());
}

TEST_F(RewardWindowsTest, PrestigeWindowShowsTheNextStageAndPaysOnlyForAWatchedAd) {
  GraveItemInfo* slot = TopGrave();
  ResetFloorWindow* w = ResetFloorWindow::Instance();
  ASSERT_NE(w, nullptr);
  w->SetData(slot);
  ASSERT_TRUE(IsOpen("ResetFloorWindow"));
  EXPECT_EQ(TextAt(w, "Root/BG/txtDesc"), "Stage 0 - 1");
  EXPECT_EQ(TextAt(w, "Root/BG/txtStage"), "Stage 1");
  EXPECT_EQ(TextAt(w, "Root/BG/txtProfit"), "Profit x2");
  EXPECT_EQ(SpriteAt(w, "Root/BG/bgList/icon"), "ranking1");

  // Closed early: nothing, the window stays.
  Press(w, "Root/BG/btnCollect");
  Run(0.1);
  SDKBundle::AdService().CloseEarly();
  Run(0.5);
  EXPECT_EQ(slot->GetPrestigeLv(), 0);
  EXPECT_TRUE(IsOpen("ResetFloorWindow"));

  // No advertisement: the message tip, nothing paid.
  SetAds(false);
  Press(w, "Root/BG/btnCollect");
  EXPECT_TRUE(IsOpen("OrvMsgTipWindow"));
  Run(0.5);
  EXPECT_EQ(slot->GetPrestigeLv(), 0);

  // Watched: the grave starts over one stage up, the window closes.
  SetAds(true);
  Press(w, "Root/BG/btnCollect");
  WatchAd();
  EXPECT_EQ(slot->GetPrestigeLv(), 1);
  EXPECT_EQ(slot->GetLevel(), 1);
  EXPECT_FALSE(IsOpen("ResetFloorWindow"));

  // The next time it reads one stage further.
  slot->SetLevel(GraveItemInfo::MAX_LEVEL);
  w->SetData(slot);
  EXPECT_EQ(TextAt(w, "Root/BG/txtDesc"), "Stage 1 - 2");
  EXPECT_EQ(TextAt(w, "Root/BG/txtProfit"), "Profit x4");
  EXPECT_EQ(SpriteAt(w, "Root/BG/bgList/icon"), "ranking2");
}

TEST_F(RewardWindowsTest, RewardArrivingAfterTheWindowWasClosedAndReopenedPaysOnce) {
  GraveItemInfo* slot = TopGrave();
  ResetFloorWindow* w = ResetFloorWindow::Instance();
  w->SetData(slot);
  Press(w, "Root/BG/btnCollect");
  Press(w, "Root/BG/btnCollect");  // a second tap while the ad plays asks for nothing more
  Run(kAdSeconds + 0.02);          // the reward is earned; its payout waits 0.1 s
  WindowMgr::Instance().CloseWindow<ResetFloorWindow>();
  Run(0.3);
  EXPECT_EQ(slot->GetPrestigeLv(), 1);  // the watched ad still counts, once

  slot->SetLevel(GraveItemInfo::MAX_LEVEL);
  w->SetData(slot);
  Press(w, "Root/BG/btnCollect");
  Run(kAdSeconds + 0.02);
  WindowMgr::Instance().CloseWindow<ResetFloorWindow>();
  w->SetData(slot);  // opened again before the old reward lands
  Run(0.3);
  EXPECT_EQ(slot->GetPrestigeLv(), 1);  // the old reward belongs to the old opening
  EXPECT_TRUE(IsOpen("ResetFloorWindow"));
}

TEST_F(RewardWindowsTest, BatOfferStartsTheBatBoostAfterTheAd) {
  WindowMgr::Instance().OpenWindow("ADEvilWindow");
  ADEvilWindow* w = ADEvilWindow::Instance();
  ASSERT_TRUE(IsOpen("ADEvilWindow"));
  Press(w, "Root/BG/btnCollect");
  Run(0.1);
  EXPECT_FALSE(ADMgr::Instance().batInUse());
  WatchAd();
  EXPECT_TRUE(ADMgr::Instance().batInUse());
  EXPECT_FALSE(IsOpen("ADEvilWindow"));

  WindowMgr::Instance().OpenWindow("ADEvilWindow");
  Press(w, "Root/BG/btnClose");
  Run(0.5);
  EXPECT_FALSE(IsOpen("ADEvilWindow"));
}

TEST_F(RewardWindowsTest, NullGraveOpensNothing) {
  ResetFloorWindow::Instance()->SetData(nullptr);
  EXPECT_FALSE(IsOpen("ResetFloorWindow"));
}

// A player with a working grave who comes back after some time away.
class OfflineWindowTest : public UiFixture {
 protected:
  void SetUp() override {
    SDKBundle::ResetForTests();
    SetAds(true);
    game = std::make_unique<GameHarness>(dir.Path(), "loop");
    ASSERT_GT(WorldMgr::Instance().SecondIncome, 0.0);
  }
  // Quits, stays away, comes back; returns the income per second now.
  double ComeBackAfter(double seconds) {
    game->Restart(seconds);
    SetGold(0);
    return WorldMgr::Instance().SecondIncome;
  }
};

TEST_F(OfflineWindowTest, OpensOnlyFrom300SecondsAwayAndPaysFiveMinutesOfIncome) {
  ComeBackAfter(299);
  EXPECT_FALSE(IsOpen("OfflineWindow"));

  const struct { double away; } cases[] = {{300}, {7200}};  // the reward is 300 s of income however long the absence
  for (const auto& c : cases) {
    const double income = ComeBackAfter(c.away);
    OfflineWindow* w = OfflineWindow::Instance();
    ASSERT_TRUE(IsOpen("OfflineWindow")) << c.away;
    EXPECT_DOUBLE_EQ(w->reward, income * 300.0);
    EXPECT_EQ(TextAt(w, "Root/BG/txtCoin"), ToolMgr::ACNum(income * 300.0, false, 3));
    // Closing pays the plain sum, once.
    Press(w, "Root/BG/btnClose");
    Press(w, "Root/BG/btnClose");
    Run(0.5);
    EXPECT_DOUBLE_EQ(Gold(), income * 300.0);
    EXPECT_FALSE(IsOpen("OfflineWindow"));
  }
}

// The way out without an advertisement is a "Collect" button that says what
// it pays, beside the advertisement button with the doubled sum.
TEST_F(OfflineWindowTest, CollectShowsAndPaysThePlainSumBesideTheDoubledOne) {
  const double income = ComeBackAfter(900);
  OfflineWindow* w = OfflineWindow::Instance();
  ASSERT_TRUE(IsOpen("OfflineWindow"));
  const double plain = income * 300.0;
  EXPECT_EQ(TextAt(w, "Root/BG/btnClose/Text"), "Collect");
  EXPECT_EQ(TextAt(w, "Root/BG/btnClose/txtCoin"), ToolMgr::ACNum(plain, false, 3));
  EXPECT_EQ(TextAt(w, "Root/BG/btnCollect/txtCoin"), ToolMgr::ACNum(plain * 2.0, false, 3));
  EXPECT_NE(ToolMgr::ACNum(plain, false, 3), ToolMgr::ACNum(plain * 2.0, false, 3));
  EXPECT_FALSE(w->GetTransform().Find("Root/BG/btnClose/x")) << "no bare X that pays without saying so";
  Press(w, "Root/BG/btnClose");
  Run(0.5);
  EXPECT_DOUBLE_EQ(Gold(), plain);
  EXPECT_FALSE(IsOpen("OfflineWindow"));
}

TEST_F(OfflineWindowTest, AdDoublesAndAPlainCloseDuringItsRewardDelayPaysOnlyOnce) {
  double income = ComeBackAfter(600);
  OfflineWindow* w = OfflineWindow::Instance();
  ASSERT_TRUE(IsOpen("OfflineWindow"));
  Press(w, "Root/BG/btnCollect");
  WatchAd();
  EXPECT_DOUBLE_EQ(Gold(), income * 600.0);
  EXPECT_FALSE(IsOpen("OfflineWindow"));

  income = ComeBackAfter(600);  // a new game: a new window
  w = OfflineWindow::Instance();
  ASSERT_TRUE(IsOpen("OfflineWindow"));
  Press(w, "Root/BG/btnCollect");
  Run(kAdSeconds + 0.02);  // the reward is earned; its payout waits 0.1 s
  Press(w, "Root/BG/btnClose");
  Run(0.3);
  EXPECT_DOUBLE_EQ(Gold(), income * 300.0);

  // An ad closed early pays nothing and leaves the window up.
  income = ComeBackAfter(600);
  w = OfflineWindow::Instance();
  Press(w, "Root/BG/btnCollect");
  Run(0.1);
  SDKBundle::AdService().CloseEarly();
  Run(0.5);
  EXPECT_DOUBLE_EQ(Gold(), 0.0);
  EXPECT_TRUE(IsOpen("OfflineWindow"));
}

}  // namespace
}  // namespace reaper::test
