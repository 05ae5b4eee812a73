#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/Random.h"
#include "engine/run/Time.h"
#include "engine/scene/Resources.h"
#include "engine/store/PrefStore.h"
#include "game/core/RefDataMgr.h"
#include "game/core/RefTipGift.h"
#include "game/core/Singleton.h"
#include "game/core/ToolMgr.h"
#include "game/model/ADMgr.h"
#include "game/model/WorldMgr.h"
#include "game/services/LocalAdService.h"
#include "game/ui/GoldItemWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TipBtnView.h"
#include "game/ui/TipGiftInfo.h"
#include "game/ui/TipGiftWindow.h"
#include "game/ui/TipMgr.h"
#include "game/ui/TipPanelProxy.h"
#include "support/game/BusRecorder.h"
#include "tests/game/ui/UiFixture.h"

namespace reaper::test {
namespace {

// The schedule alone, on the shipped gift table, stepped one second a frame.
class GiftScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SingletonRegistry::DestroyAllForTests();
    PrefStore::Current().OpenInMemory();
    Time::Reset();
    Random::Global().SetSeed(7);
    Resources::SetRoot(REAPER_ASSETS_DIR);
    RefDataMgr::Instance().InitBasic();
    gift().Init();
    recorder = std::make_unique<BusRecorder>();
  }
  void TearDown() override {
    recorder.reset();
    SingletonRegistry::DestroyAllForTests();
  }
  static TipGift& gift() { return TipMgr::Instance().tipGift; }
  // Runs whole seconds and returns the second (from now, 1-based) of each ShowTip, with its type.
  std::vector<std::pair<int, TipGiftType>> RunSeconds(int seconds) {
    std::vector<std::pair<int, TipGiftType>> shown;
    for (int s = 1; s <= seconds; ++s) {
      recorder->Clear();
      Time::BeginFrame(1.0f);
      TipMgr::Instance().Update();
      for (const auto& m : recorder->Messages())
        if (m.type == SendType::ShowTip)
          shown.emplace_back(s, static_cast<TipGiftInfo*>(m.payload[0].As<TipInfo>())->refTipGift->TipGiftType);
    }
    return shown;
  }
  std::unique_ptr<BusRecorder> recorder;
};

TEST_F(GiftScheduleTest, FirstGiftAt130TheBagAt180AndNeverMoreThanTwo) {
  using P = std::pair<int, TipGiftType>;
  EXPECT_EQ(RunSeconds(400), (std::vector<P>{{130, TipGiftType::Cash}, {180, TipGiftType::GoldProduct}}));
  EXPECT_EQ(gift().curShowCount, 2);
  // Both on show: the clocks stand still at 0.
  EXPECT_EQ(gift().curTime, 0.0f);
  EXPECT_EQ(gift().curGoldTime, 0.0f);

  // One closes: the next gift fills the place, cash at 120 s (half of the
  // time) or else the bag at 180 s; then the clocks stand again.
  gift().infoList[1]->Recycle();
  EXPECT_EQ(gift().curShowCount, 1);
  const auto later = RunSeconds(300);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_TRUE(later[0] == (P{120, TipGiftType::Cash}) || later[0] == (P{180, TipGiftType::GoldProduct}))
      << later[0].first;
  EXPECT_LE(gift().curShowCount, 2);
}

TEST_F(GiftScheduleTest, LaterGiftsComeAboutHalfOfTheTime) {
  RunSeconds(130);
  int cash = 0;
  const int rounds = 200;
  for (int i = 0; i < rounds; ++i) {
    // Keep one place free: every gift shown goes away again at once.
    for (const auto& [second, type] : RunSeconds(120)) {
      (void)second;
      cash += type == TipGiftType::Cash;
    }
    while (gift().curShowCount > 0) gift().ChangeShowCount(-1);
  }
  EXPECT_GT(cash, rounds * 35 / 100);
  EXPECT_LT(cash, rounds * 65 / 100);
}

TEST_F(GiftScheduleTest, RewardsFollowTheIncome) {
  WorldMgr::Instance().SecondIncome = 20.0;
  auto* cash = static_cast<TipGiftInfo*>(gift().infoList[0].get());
  auto* bag = static_cast<TipGiftInfo*>(gift().infoList[1].get());
  ASSERT_EQ(cash->refTipGift->TipGiftType, TipGiftType::Cash);
  ASSERT_EQ(bag->refTipGift->TipGiftType, TipGiftType::GoldProduct);
  double lowCash = 1e9, highCash = 0, lowBag = 1e9, highBag = 0;
  for (int i = 0; i < 400; ++i) {
    const double c = cash->GetRewardCount(), b = bag->GetRewardCount();
    lowCash = std::min(lowCash, c), highCash = std::max(highCash, c);
    lowBag = std::min(lowBag, b), highBag = std::max(highBag, b);
  }
  // 20 x 10..29 x 0.3 (as a float) and x 3.
  EXPECT_NEAR(lowCash, 60.0, 1e-5);
  EXPECT_NEAR(highCash, 174.0, 1e-5);
  EXPECT_DOUBLE_EQ(lowBag, 600.0);
  EXPECT_DOUBLE_EQ(highBag, 1740.0);
  EXPECT_EQ(cash->GetIconStr(true, 1), "chest_16");
  EXPECT_EQ(bag->GetIconStr(false, 1), "Upgrade_Treasure");
}

// The gift buttons and windows in the running game.
class GiftWindowsTest : public UiFixture {
 protected:
  static TipGift& gift() { return TipMgr::Instance().tipGift; }
  static TipPanelProxy& panel() { return *MainWindow::Instance()->tipPanel; }
  // Shows the gift of `type` as the schedule would, and taps its button.
  static void ShowAndTap(TipGiftType type) {
    for (auto& info : gift().infoList) {
      auto* g = static_cast<TipGiftInfo*>(info.get());
      if (g->refTipGift->TipGiftType != type) continue;
      gift().ChangeShowCount(1);
      Send::SendMsg(SendType::ShowTip, {MsgValue(static_cast<TipInfo*>(g))});
      for (auto& v : panel().viewList)
        if (v->isShow && v->tipInfo == g) {
          v->btnTip->Press();
          return;
        }
    }
    ADD_FAILURE() << "no gift of that type was shown";
  }
};

TEST_F(GiftWindowsTest, RandomGiftPaysOnceFreeOrTenTimesAfterTheAd) {
  WorldMgr::Instance().SecondIncome = 20.0;
  ShowAndTap(TipGiftType::Cash);
  TipGiftWindow* w = TipGiftWindow::Instance();
  ASSERT_TRUE(IsOpen("TipGiftWindow"));
  EXPECT_EQ(panel().ShownCount(), 0);
  EXPECT_EQ(gift().curShowCount, 1);  // held until the window closes
  EXPECT_EQ(TextAt(w, "Root/BG/title"), "RANDOM GIFT");
  EXPECT_EQ(TextAt(w, "Root/BG/txtDesc"), RefTipGift::cacheMap.Find(1)->Desc);
  EXPECT_EQ(TextAt(w, "Root/BG/btnAD/layout/txtMul"), "x10");
  EXPECT_EQ(SpriteAt(w, "Root/BG/icon"), "chest_16");
  const double reward = w->reward;
  ASSERT_GE(reward, 60.0 - 1e-6);
  ASSERT_LE(reward, 174.0 + 1e-6);
  EXPECT_EQ(TextAt(w, "Root/BG/txtCount"), ToolMgr::ACNum(reward, false, 3));

  // The free button waits 2 s on the first opening.
  EXPECT_FALSE(ActiveAt(w, "Root/BG/btnOK"));
  Run(2.1);
  EXPECT_TRUE(ActiveAt(w, "Root/BG/btnOK"));
  SetGold(0);
  Press(w, "Root/BG/btnOK");
  EXPECT_DOUBLE_EQ(Gold(), reward);
  EXPECT_FALSE(IsOpen("TipGiftWindow"));
  EXPECT_EQ(gift().curShowCount, 0);

  // The next one shows its free button at once; the ad pays ten times.
  ShowAndTap(TipGiftType::Cash);
  EXPECT_TRUE(ActiveAt(w, "Root/BG/btnOK"));
  const double second = w->reward;
  Press(w, "Root/BG/btnAD");
  WatchAd();
  EXPECT_NEAR(Gold(), reward + second * 10.0, 1e-6);
  EXPECT_FALSE(IsOpen("TipGiftWindow"));

  // Closed without collecting: nothing paid, the place is free again.
  ShowAndTap(TipGiftType::Cash);
  const double before = Gold();
  Press(w, "Root/BG/btnClose");
  Run(0.5);
  EXPECT_DOUBLE_EQ(Gold(), before);
  EXPECT_EQ(gift().curShowCount, 0);
}

TEST_F(GiftWindowsTest, AGiftOpenedOverAnOpenOneKeepsTheCountTrue) {
  ShowAndTap(TipGiftType::Cash);
  ShowAndTap(TipGiftType::Cash);  // a second button tapped while the window is up
  EXPECT_EQ(gift().curShowCount, 1);
  WindowMgr::Instance().CloseWindow<TipGiftWindow>();
  Run(0.5);
  EXPECT_EQ(gift().curShowCount, 0);
  // And the null entry opens nothing.
  TipGiftWindow::OpenWindow(nullptr);
  EXPECT_FALSE(IsOpen("TipGiftWindow"));
}

TEST_F(GiftWindowsTest, MoneyBagPaysWithoutAnAdAndAsksForAnInterstitial) {
  WorldMgr::Instance().SecondIncome = 20.0;
  BusRecorder recorder;
  ShowAndTap(TipGiftType::GoldProduct);
  GoldItemWindow* w = GoldItemWindow::Instance();
  ASSERT_TRUE(IsOpen("GoldItemWindow"));
  EXPECT_EQ(TextAt(w, "Root/title/txtTitle"), "MONEY BAG");
  EXPECT_EQ(TextAt(w, "Root/txtTip"), "Amazing! We got a money bag!");
  EXPECT_EQ(SpriteAt(w, "Root/iconGold"), "Upgrade_Treasure");
  const double reward = w->reward;
  EXPECT_GE(reward, 600.0);
  EXPECT_LE(reward, 1740.0);
  SetGold(5);
  Press(w, "Root/btnOK");
  Press(w, "Root/btnOK");
  EXPECT_DOUBLE_EQ(Gold(), 5 + reward);
  EXPECT_FALSE(IsOpen("GoldItemWindow"));
  EXPECT_EQ(recorder.Count(SendType::TryInterAD), 1);
  EXPECT_EQ(recorder.Count(SendType::ShowFlyCoin), 1);
  EXPECT_EQ(gift().curShowCount, 0);
}

}  // namespace
}  // namespace reaper::test
