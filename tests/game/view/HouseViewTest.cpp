#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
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
  EXPECT_EQ(Panel().txtTime->GetText(), "00:29") << "two frames after the tap";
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
