#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/actors/PeopleMgr.h"
#include "game/core/CurrencyMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/HouseItemInfo.h"
#include "game/services/LocalAdService.h"
#include "game/services/SDKBundle.h"
#include "game/ui/WindowMgr.h"
#include "game/view/BuildUI.h"
#include "game/view/HouseItemView.h"
#include "game/view/HouseView.h"
#include "game/view/WorldView.h"
#include "game/view/WorldViewMgr.h"
#include "support/TempDir.h"
#include "support/game/BusRecorder.h"
#include "tests/game/view/ViewTestSupport.h"

namespace reaper {
namespace {

HouseView& Houses() { return *WorldViewMgr::Instance().View()->houseView; }
BuildUI& Panel() { return *Houses().buildUI; }
bool Active(Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }
bool Active(GameObject* go) { return go && go->ActiveInHierarchy(); }

// The sign of "AddBuild" stands on its plot; aim at the plot's middle.
void TapAddBuild(test::GameHarness& game) {
  test::Tap(game, Panel().clickTrigger->GetGameObject(), {0.0f, 0.4f, -0.6f});
}
void TapButton(test::GameHarness& game, Button* button) {
  ASSERT_NE(button, nullptr);
  test::Tap(game, button->GetGameObject());
}

void SetRewardedAds(bool ready) {
  SDKBundle::Settings s = SDKBundle::GetSettings();
  s.ads.rewardedReady = ready;
  s.ads.rewardedSeconds = 0.5f;
  SDKBundle::SetSettings(s);
  if (SDKBundle::HasAdService()) SDKBundle::AdService().SetSettings(s.ads);
}

// The first house of a new game, all through the build panel and with the
// tutorial leading: the tap on the plot opens the unlock page, the free
// unlock starts the build timer, the wait page counts it down, the complete
// button builds the pair, the panel moves on to house 1, and the house lets
// people out of its left and right doors by turns.
TEST(HouseViewTest, AHouseBoughtBuiltAndCompletedReleasesPeopleThroughItsDoors) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  GuideMgr& guide = GuideMgr::Instance();
  ASSERT_EQ(guide.CurGuideType(), GuideType::StartGuide);
  HouseItemInfo* house = Panel().info;
  ASSERT_NE(house, nullptr);
  ASSERT_EQ(house->curIndex, 0);
  EXPECT_EQ(Panel().txtFloorCost->GetText(), "Free");
  EXPECT_EQ(Panel().txtCost->GetText(), "Free");
  EXPECT_TRUE(Active(Panel().tipGO)) << "a free house is affordable";

  TapAddBuild(game);
  EXPECT_TRUE(Active(Panel().lockGO));
  EXPECT_EQ(guide.CurGuideType(), GuideType::ClickHouseUnlock);
  // During the tutorial a second tap pops the page again instead of closing it.
  TapAddBuild(game);
  game.Step(15);
  EXPECT_TRUE(Active(Panel().lockGO));

  TapButton(game, Panel().btnUnlock);
  EXPECT_EQ(house->GetState(), UnlockState::WaitLock);
  EXPECT_EQ(guide.CurGuideType(), GuideType::ClickHouseBuild);
  EXPECT_FALSE(Active(Panel().lockGO));
  EXPECT_TRUE(Active(Panel().waitGO));
  EXPECT_TRUE(Active(Panel().btnAD));
  EXPECT_FALSE(Active(Panel().btnBuild));
  EXPECT_NEAR(house->GetUnlockLeft(), 30.0f, 0.1f) << "house 1 builds for half a minute";
  EXPECT_EQ(Panel().txtTime->GetText(), "00:30") << "two frames after the tap, counted up to the whole second";
  // A tap on the plot while the house is building changes nothing.
  TapAddBuild(game);
  EXPECT_FALSE(Active(Panel().lockGO));

  game.RunSeconds(30.5);
  EXPECT_TRUE(house->ReadyToUnlock());
  EXPECT_FALSE(Active(Panel().btnAD));
  EXPECT_TRUE(Active(Panel().btnBuild));
  EXPECT_EQ(Panel().txtTime->GetText(), "00:00");

  test::BusRecorder bus;
  TapButton(game, Panel().btnBuild);
  EXPECT_EQ(house->GetState(), UnlockState::Unlock);
  EXPECT_EQ(guide.CurGuideType(), GuideType::LookAtGrave);
  HouseItemView* pair = Houses().GetHouse(0);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->houseL->Name(), "build_01(Clone)");
  EXPECT_EQ(pair->houseR->Name(), "build_01(Clone)");
  EXPECT_LT(pair->houseL->GetTransform().LocalScale().x, 1.0f) << "a new pair grows in";
  EXPECT_EQ(Panel().info->curIndex, 1);
  EXPECT_FLOAT_EQ(Houses().buildUIGO->GetTransform().LocalPosition().z, 14.0f);

  game.RunSeconds(0.2);
  EXPECT_EQ(pair->houseL->GetTransform().LocalScale(), Vec3::One());
  ASSERT_TRUE(pair->doorAnimL && pair->doorAnimR);
  game.RunSeconds(1.4);  // the first release 1.5 s after completion
  ASSERT_GE(bus.Count(SendType::CreatePeople), 1);
  EXPECT_TRUE(pair->doorAnimL->GetBool("Open"));
  EXPECT_FALSE(pair->doorAnimR->GetBool("Open"));
  game.RunSeconds(1.5);
  ASSERT_GE(bus.Count(SendType::CreatePeople), 2);
  bool expectRight = false;
  for (const auto& m : bus.Messages()) {
    if (m.type != SendType::CreatePeople) continue;
    ASSERT_EQ(m.payload.size(), 3u);
    GameObject* side = expectRight ? pair->houseR : pair->houseL;
    EXPECT_EQ(m.payload[0].As<Transform>(), side->GetTransform().Find("CreatePoint"));
    EXPECT_EQ(m.payload[1].As<Transform>(), side->GetTransform().Find("OutPoint"));
    EXPECT_EQ(m.payload[2].AsBool(), expectRight);
    expectRight = !expectRight;
  }
  EXPECT_GE(PeopleMgr::Instance().PeopleList().size(), 2u) << "the releases reached the people";
  game.RunSeconds(4.0);
  EXPECT_NE(pair->doorAnimL->CurrentStateName(), "Open") << "the left door shut again once the doorway was empty";
}

// What the plot shows through a build: the sale sign with its price, then
// the building site with no price while the timer runs ("Building..."), a
// "Ready" title once it has run out, and after completion the house itself
// while the panel, sign and price move on to the next plot.
TEST(HouseViewTest, ABoughtPlotShowsTheBuildingSiteUntilTheHouseStands) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  ASSERT_NE(Panel().siteGO, nullptr);
  ASSERT_NE(Panel().signGO, nullptr);
  ASSERT_NE(Panel().txtWaitTitle, nullptr);
  HouseItemInfo* house = Panel().info;
  ASSERT_EQ(house->curIndex, 0);
  EXPECT_FALSE(Active(Panel().siteGO));
  EXPECT_TRUE(Active(Panel().signGO));
  EXPECT_TRUE(Active(Panel().txtFloorCost));

  TapAddBuild(game);
  TapButton(game, Panel().btnUnlock);
  ASSERT_EQ(house->GetState(), UnlockState::WaitLock);
  EXPECT_TRUE(Active(Panel().siteGO));
  EXPECT_FALSE(Active(Panel().signGO));
  EXPECT_FALSE(Active(Panel().txtFloorCost)) << "no \"Free\" over a house already bought";
  EXPECT_EQ(Panel().txtWaitTitle->GetText(), "Building...");
  EXPECT_TRUE(Active(Panel().txtTime));

  game.RunSeconds(29.5);  // under a second to go: still building, and the count says so
  ASSERT_FALSE(house->ReadyToUnlock());
  EXPECT_EQ(Panel().txtTime->GetText(), "00:01");
  EXPECT_EQ(Panel().txtWaitTitle->GetText(), "Building...");
  game.RunSeconds(1.0);
  ASSERT_TRUE(house->ReadyToUnlock());
  EXPECT_EQ(Panel().txtWaitTitle->GetText(), "Ready");
  EXPECT_FALSE(Active(Panel().txtTime)) << "the title says it; no 00:00 beside the complete button";
  EXPECT_TRUE(Active(Panel().siteGO));

  TapButton(game, Panel().btnBuild);
  ASSERT_EQ(house->GetState(), UnlockState::Unlock);
  ASSERT_NE(Houses().GetHouse(0), nullptr);
  EXPECT_EQ(Panel().info->curIndex, 1);
  EXPECT_FALSE(Active(Panel().siteGO));
  EXPECT_TRUE(Active(Panel().signGO));
  EXPECT_TRUE(Active(Panel().txtFloorCost));
  EXPECT_EQ(Panel().txtFloorCost->GetText(), "140K");
}

// A store closed while the house was building, reopened after the timer ran
// out: the site is still up and the panel reads "Ready" at once.
TEST(HouseViewTest, AReopenedGameShowsTheSiteOfAHouseThatFinishedWhileAway) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  TapAddBuild(game);
  TapButton(game, Panel().btnUnlock);
  ASSERT_EQ(Panel().info->GetState(), UnlockState::WaitLock);
  game.Restart(120.0);
  ASSERT_EQ(Panel().info->curIndex, 0);
  EXPECT_TRUE(Panel().info->ReadyToUnlock());
  EXPECT_TRUE(Active(Panel().siteGO));
  EXPECT_FALSE(Active(Panel().txtFloorCost));
  EXPECT_EQ(Panel().txtWaitTitle->GetText(), "Ready");
}

// Past the tutorial the plot's second tap closes the page; the skip button
// watches an advertisement to finish the build, or says none is ready.
TEST(HouseViewTest, TheSkipButtonFinishesTheBuildAfterAnAdvertisementOrSaysNoneIsReady) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "loop");
  HouseItemInfo* house = Panel().info;
  ASSERT_EQ(house->curIndex, 1);
  const double price = house->GetUnlockCost();
  ASSERT_GT(price, 0.0);
  CurrencyMgr::Instance().SetGold(price);

  TapAddBuild(game);
  ASSERT_TRUE(Active(Panel().lockGO));
  TapAddBuild(game);
  game.Step(15);
  EXPECT_FALSE(Active(Panel().lockGO)) << "outside the tutorial a second tap closes the page";
  TapAddBuild(game);
  game.Step(15);
  TapButton(game, Panel().btnUnlock);
  ASSERT_EQ(house->GetState(), UnlockState::WaitLock);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);

  SetRewardedAds(false);
  TapButton(game, Panel().btnAD);
  game.Step(2);
  EXPECT_TRUE(WindowMgr::Instance().IsOpen("OrvMsgTipWindow"));
  EXPECT_FALSE(house->ReadyToUnlock());
  game.RunSeconds(2.0);  // the tip closes itself

  SetRewardedAds(true);
  TapButton(game, Panel().btnAD);
  game.RunSeconds(1.0);
  EXPECT_TRUE(house->ReadyToUnlock());
  EXPECT_TRUE(Active(Panel().btnBuild));
  EXPECT_FALSE(Active(Panel().btnAD));
}

}  // namespace
}  // namespace reaper

namespace reaper {
namespace {

// Buying a house is a purchase like any other: the purchase sound and its
// buzz (30 ms: a kill buzzes 15, a reward 60) come at the tap that spends
// the price, not only half a minute later when the house is built.
TEST(HouseViewTest, BuyingAHouseAnswersWithThePurchaseSoundAtOnce) {
  test::TempDir dir;
  std::vector<int> buzzes;
  Device::SetWatcher({[&buzzes](int ms) { buzzes.push_back(ms); }, [](bool) {}});
  {
    test::GameHarness game(dir.Path());
    TapAddBuild(game);
    buzzes.clear();
    TapButton(game, Panel().btnUnlock);
    ASSERT_EQ(Panel().info->GetState(), UnlockState::WaitLock);
    EXPECT_EQ(std::count(buzzes.begin(), buzzes.end(), 30), 1) << "the purchase buzz, with its sound";
  }
  Device::SetWatcher({});
}

}  // namespace
}  // namespace reaper
