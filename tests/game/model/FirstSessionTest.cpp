/*
 * Plays the opening purchases of a new game on the shipped tables: the first house, the first
 * grave and the first hire, all with no gold. A second test walks every upgrade through its levels
 * to find prices outside the usable range. Both also demand that no error is logged on the way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ModelFixture.h"
#include "engine/scene/Resources.h"
#include "game/core/RefDataMgr.h"
#include "game/core/Send.h"
#include "game/model/ADMgr.h"
#include "game/model/BoostMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/OfflineMgr.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldMgr.h"
#include "support/LogCapture.h"

namespace reaper::test {
namespace {

// The shipped tables and the models' start-up in the game's order: a new
// player with no gold can make every purchase the tutorial asks for.
class FirstSessionTest : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    // The tables are emptied before InitBasic loads the shipped ones, and the managers initialise
    // only after that, so they start from the shipped numbers.
    ClearTables();
    Resources::SetRoot(REAPER_ASSETS_DIR);
    RefDataMgr::Instance().InitBasic();
    CurrencyMgr::Instance().Init();
    BoostMgr::Instance().Init();
    OfflineMgr::Instance().Init();
    UpgradeMgr::Instance().Init();
    GuideMgr::Instance().Init();
    ADMgr::Instance().Init();
    WorldMgr::Instance().Init();
  }
};

TEST_F(FirstSessionTest, TheTutorialsPurchasesAreFreeAndTheFirstHouseBuildsQuickly) {
  LogCapture log;
  WorldInfo& world = *WorldMgr::Instance().CurWorld();
  HouseItemInfo& house = *world.houseInfo->GetNextInfo();
  ASSERT_EQ(house.curIndex, 0);
  ASSERT_TRUE(house.CheckCanUnlock());
  house.SetToWait();
  // At most 3600 frames of 1/60 s, which is one minute; the loop ends early once the house is
  // ready, and the assertion below catches a timeout.
  for (int i = 0; i < 60 * 60 && !house.ReadyToUnlock(); ++i) {
    Frame(1.0f / 60.0f);
    WorldMgr::Instance().Update();
  }
  ASSERT_TRUE(house.ReadyToUnlock()) << "house 0 should build within a minute";
  house.Unlock();

  GraveItemInfo& grave = *world.graveInfo->At(0);
  ASSERT_TRUE(grave.CheckCanUnlock());
  grave.Unlock();
  EXPECT_DOUBLE_EQ(WorldMgr::Instance().SecondIncome, 20.0);

  // The null check in the loop keeps the first Hire entry even if more follow. The pointer is
  // borrowed from the manager's list.
  UpgradeInfo* hire = nullptr;
  for (const auto& info : UpgradeMgr::Instance().GetCurList())
    if (info->refUpgrade.UpgradeType == UpgradeType::Hire && !hire) hire = info.get();
  ASSERT_NE(hire, nullptr);
  ASSERT_TRUE(hire->CheckCanUpgrade());
  hire->Upgrade(false);
  EXPECT_FLOAT_EQ(UpgradeMgr::Instance().GetValue(UpgradeType::Hire), 1.0f);
  EXPECT_DOUBLE_EQ(Gold(), 0.0);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(FirstSessionTest, EveryUpgradePriceUpToTheTopLevelIsAGravePrice) {
  LogCapture log;
  for (const auto& info : UpgradeMgr::Instance().GetCurList()) {
    for (int level = 0; level <= info->refUpgrade.MaxLv; ++level) {
      info->SetLevel(level);
      const double cost = info->GetCost();
      // The 1e300 limit also catches prices that are still finite but close to the largest double,
      // about 1.8e308.
      EXPECT_TRUE(std::isfinite(cost) && cost < 1e300) << "upgrade " << info->refUpgrade.Index << " level " << level;
    }
  }
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
}  // namespace reaper::test
