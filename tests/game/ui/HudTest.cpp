/*
 * Drives the running game's HUD from outside and reads back what it shows: gold text, upgrade
 * marker, boost timers and flying coins. Input goes in as gold set on the currency manager or as a
 * Send message, and results are read from the window's objects by path. Coins come from an object
 * pool, so their checks compare the active children of the HUD with the pool's free count.
 * Animated checks advance the game with Run and take their durations from FxCoinProxy's own timing
 * functions where they can.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/run/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CurrencyType.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/model/ADMgr.h"
#include "game/model/UpgradeInfo.h"
#include "game/model/UpgradeMgr.h"
#include "game/ui/CounterPanel.h"
#include "game/ui/FxCoinProxy.h"
#include "game/ui/HudSpace.h"
#include "game/ui/MainWindow.h"
#include "tests/game/ui/UiFixture.h"

namespace reaper::test {
namespace {

class HudTest : public UiFixture {
 protected:
  static MainWindow* Hud() { return MainWindow::Instance(); }
  static bool MarkerShown() { return ActiveAt(Hud(), "Root/Bottom/btnUpgrade/imgTip"); }
  static float PanelHeight() { return Hud()->counterPanel->rect->SizeDelta().y; }
  // The first value tells a start from an end, the second names the boost, so the same message
  // drives both directions.
  static void Boost(bool start, ADType type) { Send::SendMsg(SendType::UseAD, {MsgValue(start), MsgValue(type)}); }
  // Coins of the HUD still on their way.
  static int FlyingCoins() {
    // Looks at direct children alone, so a coin leaves the count once it is deactivated or moved
    // to another parent.
    int n = 0;
    Transform& t = Hud()->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
      GameObject& c = t.GetChild(i)->GetGameObject();
      n += c.ActiveSelf() && c.GetComponent<FxCoinProxy>() != nullptr;
    }
    return n;
  }
};

// Short form keeps three significant digits: 1234 is cut to 1.23K, while 123956 has no room for
// decimals and rounds to 124K. Below 1000 there is no suffix.
TEST_F(HudTest, GoldTextFollowsEveryGoldChangeInShortForm) {
  ASSERT_TRUE(IsOpen("MainWindow"));
  const struct {
    double gold;
    const char* text;
  } cases[] = {{0, "0"}, {999, "999"}, {1234, "1.23K"}, {123956, "124K"}, {1e6, "1M"}, {2.5e9, "2.5B"}};
  for (const auto& c : cases) {
    SetGold(c.gold);
    EXPECT_EQ(TextAt(Hud(), "Root/bgCoin/txtCoin"), c.text) << c.gold;
  }
}

TEST_F(HudTest, UpgradeMarkerShowsExactlyWhileSomeUpgradeIsAffordable) {
  // Every upgrade one level short of its top, so none is free.
  for (const auto& info : UpgradeMgr::Instance().GetCurList()) info->SetLevel(info->refUpgrade.MaxLv - 1);
  SetGold(0);
  EXPECT_FALSE(MarkerShown());
  SetGold(1e15);
  EXPECT_TRUE(MarkerShown());
  // Bought to the top: the purchase alone hides it again.
  for (const auto& info : UpgradeMgr::Instance().GetCurList()) info->Upgrade(true);
  // Gold was not set again after 1e15, so the marker has to react to the levels as well as to
  // gold.
  EXPECT_FALSE(MarkerShown());
}

TEST_F(HudTest, BoostTimersStackOneEachAndTheirTextCountsDown) {
  // The height tells how many timers are on show: 0 for none, 100 for one, 220 for two, so the
  // second adds 120.
  EXPECT_EQ(PanelHeight(), 0.0f);
  Boost(true, ADType::DoubleGain);
  EXPECT_EQ(PanelHeight(), 100.0f);
  Boost(true, ADType::Speed);
  EXPECT_EQ(PanelHeight(), 220.0f);
  // Started again while it runs: still one timer.
  Boost(true, ADType::Speed);
  EXPECT_EQ(PanelHeight(), 220.0f);
  EXPECT_TRUE(ActiveAt(Hud(), "Root/Left/CountPanel/bgTimeSpeed"));
  EXPECT_FALSE(ActiveAt(Hud(), "Root/Left/CountPanel/bgTimeEvil"));
  Run(1.0);
  EXPECT_EQ(Hud()->counterPanel->txtBoost->GetText(), "04:59");
  Boost(false, ADType::Speed);
  EXPECT_EQ(PanelHeight(), 100.0f);
  EXPECT_FALSE(ActiveAt(Hud(), "Root/Left/CountPanel/bgTimeSpeed"));
  Boost(false, ADType::DoubleGain);
  Boost(false, ADType::DoubleGain);  // an end without a timer on show
  EXPECT_EQ(PanelHeight(), 0.0f);
  // The extra end message must not take the count below zero, or the next boost would be laid out
  // wrongly.
  EXPECT_EQ(Hud()->counterPanel->EnableCount(), 0);
}

TEST_F(HudTest, CoinBurstLandsOnTheGoldCoinWithinASecondAndGoesBackToThePool) {
  const Vec3 coin = HudSpace::LaidOutPosition(Hud()->imgCoin->GetTransform());
  const Vec3 centre = HudSpace::LaidOutPosition(Hud()->GetTransform());
  // From the middle of the screen to the gold counter the flight takes under
  // a second; the scatter before it adds 0.375 s.
  const float dx = coin.x - centre.x, dy = coin.y - centre.y;
  // The longest possible trip: a coin that scatters directly away from the counter has the centre
  // distance plus the whole radius to fly. The radius passes through ToCanvas first, since the
  // distance is measured in canvas units.
  const float trip =
      FxCoinProxy::ScatterSeconds(MainWindow::kFlyRadius) +
      FxCoinProxy::FlightSeconds(std::sqrt(dx * dx + dy * dy) + HudSpace::ToCanvas(MainWindow::kFlyRadius));
  EXPECT_LT(trip, 1.6f);
  EXPECT_LT(FxCoinProxy::FlightSeconds(std::sqrt(dx * dx + dy * dy)), 1.0f);

  Send::SendMsg(SendType::ShowFlyCoin,
                {MsgValue(CurrencyType::Gold), MsgValue(centre), MsgValue(std::int32_t{10}), MsgValue(false)});
  EXPECT_EQ(FlyingCoins(), 10);
  // Stops 0.05 s before the scatter ends, when no coin can have landed yet.
  Run(FxCoinProxy::ScatterSeconds(MainWindow::kFlyRadius) - 0.05);
  EXPECT_EQ(FlyingCoins(), 10);
  // A full trip on top of the time already run overshoots the longest one by the scatter less 0.05
  // s, about 0.325 s.
  Run(trip);
  EXPECT_EQ(FlyingCoins(), 0);
  EXPECT_EQ(ObjectPool::Instance().FreeCount("FxFly(Clone)"), 10u);
  // A second burst takes the same coins again.
  Send::SendMsg(SendType::ShowFlyCoin,
                {MsgValue(CurrencyType::Gold), MsgValue(centre), MsgValue(std::int32_t{10}), MsgValue(false)});
  // Falling from 10 to 0 shows that the returned coins were taken out again.
  EXPECT_EQ(ObjectPool::Instance().FreeCount("FxFly(Clone)"), 0u);
}

TEST_F(HudTest, CoinScattersOnItsCircleBeforeFlying) {
  // Takes one coin straight from the pool instead of sending the message, so that start and target
  // are known exactly.
  GameObject* go = ObjectPool::Instance().GetGO("Particle", "FxFly", ObjectPool::Instance().PoolTrans(), false);
  ASSERT_NE(go, nullptr);
  FxCoinProxy* coin = go->AddComponent<FxCoinProxy>();
  go->GetTransform().SetParent(&Hud()->GetTransform(), true);
  coin->SetData("coin");
  const Vec3 start(10, 20, 0), target(200, 500, 0);
  coin->Spawn(start, target, 0.75f, 1.0f);
  // The direction of the scatter is left open; what is fixed is its length, the radius converted
  // to canvas units.
  const Vec3 d = coin->flyPos - start;
  EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), HudSpace::ToCanvas(0.75f), 1e-3);
  coin->Collect();  // too early: the scatter is still running
  EXPECT_FALSE(coin->canCollect);
  Run(0.2);
  EXPECT_TRUE(go->ActiveSelf());
  // The straight way from start to target is about 516 units (190 across, 480 up), so a flight
  // timed for 800 leaves some 284 to spare for the scatter.
  Run(0.25 + FxCoinProxy::FlightSeconds(800.0f));
  EXPECT_FALSE(go->ActiveSelf());
}

}  // namespace
}  // namespace reaper::test
