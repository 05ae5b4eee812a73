#include <gtest/gtest.h>

#include "game/core/CurrencyMgr.h"
#include "game/model/BuyMany.h"
#include "game/model/GraveItemInfo.h"
#include "game/view/BuildUI.h"
#include "game/view/GraveItemView.h"
#include "game/view/GraveView.h"
#include "game/view/HouseView.h"
#include "game/view/WorldView.h"
#include "game/view/WorldViewMgr.h"
#include "support/AllocationCounting.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper {
namespace {

// What the world view does in steady play allocates nothing: every payment's
// refresh of all price labels and markers, the production fill each frame
// and the build timer's text each frame.
TEST(ViewAllocationTest, RefreshesOfSteadyPlayAllocateNothing) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "loop");
  WorldView& world = *WorldViewMgr::Instance().View();
  GraveItemView& grave = *world.graveView->viewList[0];
  BuildUI& build = *world.houseView->buildUI;
  CurrencyMgr::Instance().SetGold(1.0);  // labels and strings reach their usual sizes once
  build.RefreshWaitTime(59.0f);
  game.Step();

  test::CountAllocations count;
  double gold = 1e6;
  for (int i = 0; i < 200; ++i) CurrencyMgr::Instance().SetGold(gold += 1234.5);
  EXPECT_EQ(count.Count(), 0) << "payments' refresh";
  grave.info->canCountEnter = true;
  for (int i = 0; i <= 120; ++i) grave.RefreshCount(static_cast<float>(i) / 120.0f);
  grave.info->canCountEnter = false;
  grave.RefreshCount(0.0f);
  EXPECT_EQ(count.Count(), 0) << "production fill";
  for (int i = 0; i < 600; ++i) build.RefreshWaitTime(600.0f - static_cast<float>(i) / 60.0f);
  EXPECT_EQ(count.Count(), 0) << "build timer text";
  // The level buttons' captions at x10 and Max ("x24  1.23M"), written as
  // each payment comes, once their labels have seen their sizes.
  for (BuyMode mode : {BuyMode::Ten, BuyMode::Max}) {
    BuyMany::Instance().SetMode(mode);
    for (double g = 1e3; g < 1e30; g *= 1.5) CurrencyMgr::Instance().SetGold(g);
    const long before = count.Count();
    for (double g = 1e3; g < 1e30; g *= 1.5) CurrencyMgr::Instance().SetGold(g);
    EXPECT_EQ(count.Count() - before, 0) << "payments' refresh at " << BuyMany::Name(mode);
  }
}

}  // namespace
}  // namespace reaper
