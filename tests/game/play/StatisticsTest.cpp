#include <gtest/gtest.h>

#include <memory>

#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/model/Statistics.h"
#include "game/model/WorldMgr.h"
#include "game/play/AutoPlayer.h"
#include "game/services/AdManager.h"
#include "support/TempDir.h"
#include "support/game/BusRecorder.h"
#include "support/game/GameHarness.h"

namespace reaper {
namespace {

// What the bus said happened, counted the way a player would: ghosts that
// entered a grave, people a reaper took, prestiges, and every rise of the
// balance.
struct Happened {
  std::int64_t ghosts = 0;
  std::int64_t reaped = 0;
  std::int64_t prestiges = 0;
  double goldEarned = 0.0;
};

// The same counts; the time played may differ by the frames of a quit and a
// start, and after a start the best income may have grown with its first
// frames (the start works the income out afresh, a prestige's profit included).
void ExpectSame(const Statistics::Counts& a, const Statistics::Counts& b, bool bestMayGrow = false) {
  EXPECT_NEAR(a.playSeconds, b.playSeconds, 2.5 / 60.0);
  EXPECT_DOUBLE_EQ(a.goldEarned, b.goldEarned);
  EXPECT_EQ(a.ghostsBuried, b.ghostsBuried);
  EXPECT_EQ(a.peopleReaped, b.peopleReaped);
  EXPECT_EQ(a.prestiges, b.prestiges);
  EXPECT_EQ(a.rewardedAds, b.rewardedAds);
  EXPECT_EQ(a.interstitialAds, b.interstitialAds);
  if (bestMayGrow)
    EXPECT_GE(a.bestIncome, b.bestIncome);
  else
    EXPECT_DOUBLE_EQ(a.bestIncome, b.bestIncome);
}

TEST(StatisticsTest, AnAutoplayRunIsCountedAsItHappenedAndTheCountsSurviveARestart) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "loop");
  const int world = WorldMgr::Instance().GetCurWorldID();
  // The prepared store has no statistics: they start here.
  const Statistics::Counts before = Statistics::Instance().ForWorld(world);
  EXPECT_EQ(before.ghostsBuried, 0);
  EXPECT_EQ(before.goldEarned, 0.0);
  const std::int32_t adsBefore = AdManager::Instance()->RewardAdCount();
  const std::int32_t interBefore = AdManager::Instance()->InterstitialAdCount();

  Happened seen;
  double bestIncome = WorldMgr::Instance().SecondIncome;
  {
    test::BusRecorder bus;
    double gold = CurrencyMgr::Instance().Gold();
    bus.onMessage = [&](const test::BusRecorder::Message& m) {
      if (m.type == SendType::RemoveGhost) ++seen.ghosts;
      if (m.type == SendType::RemovePeople && m.payload.size() >= 2 && !m.payload[1].IsNullObject()) ++seen.reaped;
      if (m.type == SendType::UprgadePrestige) ++seen.prestiges;
      if (m.type == SendType::GoldChange) {
        const double now = CurrencyMgr::Instance().Gold();
        if (now > gold) seen.goldEarned += now - gold;
        gold = now;
      }
    };
    AutoPlayer player(7, 0.0);
    constexpr int kFrames = 60 * 60;
    for (int frame = 1; frame <= kFrames; ++frame) {
      game.Step();
      player.AfterFrame(game.GetEngine(), frame / 60.0);
      bestIncome = std::max(bestIncome, WorldMgr::Instance().SecondIncome);
    }
    // A prestige, as the grave's own step makes it.
    WorldMgr::Instance().CurWorld()->graveInfo->At(0)->UpgradePrestige();
    game.Step();
  }
  ASSERT_GT(seen.ghosts, 0);
  ASSERT_GT(seen.reaped, 0);

  const Statistics::Counts c = Statistics::Instance().ForWorld(world);
  EXPECT_EQ(c.ghostsBuried, seen.ghosts);
  EXPECT_EQ(c.peopleReaped, seen.reaped);
  EXPECT_EQ(c.prestiges, seen.prestiges);
  EXPECT_EQ(c.prestiges, 1);
  EXPECT_NEAR(c.goldEarned, seen.goldEarned, 1e-9 * seen.goldEarned);
  EXPECT_GT(c.goldEarned, 0.0);
  EXPECT_NEAR(c.playSeconds - before.playSeconds, 60.0 + 1.0 / 60.0, 1e-3);
  EXPECT_DOUBLE_EQ(c.bestIncome, bestIncome);
  EXPECT_GT(c.bestIncome, 0.0);
  EXPECT_EQ(c.rewardedAds, AdManager::Instance()->RewardAdCount() - adsBefore);
  EXPECT_EQ(c.interstitialAds, AdManager::Instance()->InterstitialAdCount() - interBefore);
  // One world played: the totals are its counts, the advertisements AdManager's own.
  Statistics::Counts total = Statistics::Instance().Total();
  EXPECT_EQ(total.rewardedAds, AdManager::Instance()->RewardAdCount());
  total.rewardedAds = c.rewardedAds;
  total.interstitialAds = c.interstitialAds;
  ExpectSame(total, c);

  game.Restart();
  ExpectSame(Statistics::Instance().ForWorld(world), c, true);
  EXPECT_DOUBLE_EQ(LocalSave::GetDouble(Statistics::Key("BestIncome", world), "0"), c.bestIncome);
  EXPECT_EQ(LocalSave::GetLong(Statistics::Key("Ghosts", world), "0"), seen.ghosts);
  // And they go on from there.
  game.RunSeconds(1.0);
  EXPECT_NEAR(Statistics::Instance().ForWorld(world).playSeconds, c.playSeconds + 1.0, 2.5 / 60.0);
}

}  // namespace
}  // namespace reaper
