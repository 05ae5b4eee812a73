#include <gtest/gtest.h>

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteBurst.h"
#include "engine/ui/Text.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/core/ColorMgr.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/model/ADType.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/GuideMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/view/GraveItemView.h"
#include "game/view/GraveUI.h"
#include "game/view/GraveView.h"
#include "game/view/HouseView.h"
#include "game/view/WorldView.h"
#include "game/view/WorldViewMgr.h"
#include "support/TempDir.h"
#include "tests/game/view/ViewTestSupport.h"

namespace reaper {
namespace {

GraveItemView& GraveAt(int index) { return *WorldViewMgr::Instance().View()->graveView->viewList[index]; }

bool Active(Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }
bool Active(GameObject* go) { return go && go->ActiveInHierarchy(); }
// Set to show, whether or not the closed panel around it is drawn now.
bool Shown(Component* c) { return c && c->GetGameObject().ActiveSelf(); }
bool Shown(GameObject* go) { return go && go->ActiveSelf(); }

// The tap area of "Add" is the plot in front of the sign; its middle sits low.
constexpr Vec3 kPlot{0.0f, 0.5f, -0.5f};

void TapAdd(test::GameHarness& game, int index) {
  test::Tap(game, GraveAt(index).btnUnlockGrave->GetGameObject(), kPlot);
}

void TapUnlockButton(test::GameHarness& game, int index) {
  game.Step(20);  // the panel pops open in 0.2 s
  test::Tap(game, GraveAt(index).graveUI->btnUnlock->GetGameObject());
}

// Past the tutorial: a tap on grave 1's "Add" opens its panel, a tap on the
// panel's unlock button spends the price and turns the grave into a working
// one, and the next grave appears; without the gold the button refuses.
TEST(GraveViewTest, TappingAddThenUnlockBuysTheGraveAndShowsTheNextOne) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "loop");
  GraveItemView& grave = GraveAt(1);
  ASSERT_TRUE(grave.IsBound());
  ASSERT_EQ(grave.info->GetUnlockState(), UnlockState::WaitLock);
  const double price = grave.info->GetUnlockCost();
  EXPECT_EQ(price, 8000.0);
  EXPECT_EQ(grave.txtUnlockCost->GetText(), "8K");
  EXPECT_EQ(grave.graveUI->txtUnlockCost->GetText(), "8K");

  // Not enough gold: the panel opens, the cover says so, the button refuses.
  CurrencyMgr::Instance().SetGold(price - 1);
  EXPECT_FALSE(Active(grave.tipGO));
  TapAdd(game, 1);
  ASSERT_TRUE(grave.graveUI->CheckEnable()) << "the tap on Add did not open the panel";
  EXPECT_TRUE(Active(grave.graveUI->unableUnlockGO));
  TapUnlockButton(game, 1);
  EXPECT_EQ(grave.info->GetUnlockState(), UnlockState::WaitLock);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), price - 1);

  // A second tap on the grave closes its panel.
  TapAdd(game, 1);
  game.Step(15);
  EXPECT_FALSE(grave.graveUI->CheckEnable());

  CurrencyMgr::Instance().SetGold(price);
  EXPECT_TRUE(Active(grave.tipGO)) << "an affordable grave shows its marker";
  EXPECT_FALSE(Active(grave.graveUI->unableUnlockGO));
  TapAdd(game, 1);
  TapUnlockButton(game, 1);
  EXPECT_EQ(grave.info->GetUnlockState(), UnlockState::Unlock);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
  EXPECT_TRUE(Active(grave.unlockGO));
  EXPECT_TRUE(Active(grave.btnUpgradeGrave));
  EXPECT_FALSE(Active(grave.btnUnlockGrave));
  EXPECT_FALSE(Active(grave.graveUI->lockGO));
  EXPECT_TRUE(Active(grave.graveUI->unlockGO)) << "the open panel turns to its upgrade page";
  EXPECT_EQ(grave.graveUI->txtLevel->GetText(), "Level 1");
  ASSERT_TRUE(GraveAt(2).IsBound()) << "buying grave 1 puts grave 2 up for sale";
  EXPECT_EQ(GraveAt(2).itemGO->Name(), "grave_03(Clone)");
  EXPECT_FALSE(GraveAt(3).IsBound());
}

// While the tutorial runs, grave taps count only at its ClickGrave step: at
// any other step nothing opens; at ClickGrave the panel opens and the step
// moves on, and buying the grave moves it on again.
TEST(GraveViewTest, DuringTheTutorialGraveTapsCountOnlyAtClickGrave) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  GuideMgr& guide = GuideMgr::Instance();
  ASSERT_TRUE(guide.IsGuide());
  GraveItemView& grave = GraveAt(0);
  for (GuideType step : {GuideType::StartGuide, GuideType::LookAtGrave, GuideType::ClickUnlockGrave}) {
    guide.SetCurGuideType(step);
    TapAdd(game, 0);
    EXPECT_FALSE(grave.graveUI->CheckEnable()) << "opened at step " << static_cast<int>(step);
    EXPECT_EQ(guide.CurGuideType(), step);
  }
  guide.SetCurGuideType(GuideType::ClickGrave);
  TapAdd(game, 0);
  EXPECT_TRUE(grave.graveUI->CheckEnable());
  EXPECT_EQ(guide.CurGuideType(), GuideType::ClickUnlockGrave);
  ASSERT_EQ(grave.info->GetUnlockCost(), 0.0) << "the first grave is free";
  EXPECT_EQ(grave.txtUnlockCost->GetText(), "Free");
  TapUnlockButton(game, 0);
  EXPECT_EQ(grave.info->GetUnlockState(), UnlockState::Unlock);
  EXPECT_EQ(guide.CurGuideType(), GuideType::ClickUpgrade);
}

// A window over the scene swallows grave taps: nothing opens behind it.
TEST(GraveViewTest, ATapWhileAWindowIsOpenReachesNoGrave) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "loop");
  WindowMgr::Instance().OpenWindow("RateWindow");
  ASSERT_GT(WindowMgr::Instance().GetOpenCount(true), 1);
  TapAdd(game, 1);
  EXPECT_FALSE(GraveAt(1).graveUI->CheckEnable());
  WindowMgr::Instance().CloseWindow("RateWindow");
  game.Step(30);
  TapAdd(game, 1);
  EXPECT_TRUE(GraveAt(1).graveUI->CheckEnable()) << "once the window is gone the grave answers again";
}

int LitStars(const GraveUI& ui) {
  const Color lit = ToolMgr::HexToColor(ColorMgr::STAR_ENABLE);
  const Color unlit = ToolMgr::HexToColor(ColorMgr::STAR_DISABLE);
  Transform& root = ui.starRoot->GetTransform();
  int n = 0;
  for (int i = 0; i < root.ChildCount(); ++i) {
    const Color c = root.GetChild(i)->GetGameObject().GetComponent<Image>()->GetColor();
    EXPECT_TRUE(c == lit || c == unlit) << "star " << i;
    n += c == lit;
  }
  return n;
}

int PiecesShown(const GraveItemView& v) {
  Transform& root = v.stepRoot->GetTransform();
  int n = 0;
  for (int i = 0; i < root.ChildCount(); ++i) n += root.GetChild(i)->GetGameObject().ActiveSelf();
  return n;
}

// The "late" store's graves, as a table of what each panel and grave shows:
// the step fill (fifths up to level 15, empty at multiples of five, tenths
// above), the lit stars and step pieces, the level, medal, prices and the
// top-level marks.
TEST(GraveViewTest, PanelsShowFillStarsLevelAndPricesByLevel) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "late");
  CurrencyMgr::Instance().SetGold(0.0);
  struct Row {
    int index, level, prestige;
    float fill;
    int stars;
    bool reset;
  };
  const Row rows[] = {
      {0, 25, 1, 1.0f, 5, false}, {1, 25, 1, 1.0f, 5, true},  {2, 22, 2, 0.7f, 4, false}, {3, 16, 3, 0.1f, 4, false},
      {4, 15, 0, 0.0f, 4, false}, {5, 12, 2, 0.4f, 3, false}, {6, 10, 0, 0.0f, 3, false}, {7, 8, 1, 0.6f, 2, false},
      {8, 4, 0, 0.8f, 1, false},  {9, 1, 0, 0.2f, 1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("grave " + std::to_string(r.index) + " at level " + std::to_string(r.level));
    GraveItemView& v = GraveAt(r.index);
    ASSERT_TRUE(v.IsBound());
    ASSERT_EQ(v.info->GetLevel(), r.level);
    ASSERT_EQ(v.info->GetPrestigeLv(), r.prestige);
    GraveUI& ui = *v.graveUI;
    EXPECT_NEAR(ui.imgLevelFill->FillAmount(), r.fill, 1e-5f);
    EXPECT_EQ(LitStars(ui), r.stars);
    EXPECT_EQ(PiecesShown(v), r.stars) << "one step piece per lit star";
    EXPECT_EQ(ui.txtLevel->GetText(), "Level " + std::to_string(r.level));
    EXPECT_EQ(ui.txtIntoTime->GetText(), "2.00s");
    EXPECT_EQ(Shown(ui.imgPrestige), r.prestige > 0);
    if (r.prestige > 0) {
      EXPECT_EQ(ui.imgPrestige->SpriteName(), "ranking" + std::to_string(r.prestige));
    }
    const bool top = r.level == 25;
    EXPECT_EQ(ui.txtUpgradeCost->GetText(), top ? std::string("--") : ToolMgr::ACNum(v.info->GetUpgradeCost(-1)));
    EXPECT_EQ(Shown(ui.txtUpgradeCost), !top);
    EXPECT_EQ(Shown(ui.maxGO), top);
    EXPECT_TRUE(Shown(ui.unableUprgadeGO)) << "no gold, or no level above";
    EXPECT_EQ(Shown(ui.btnReset), r.reset);
    EXPECT_EQ(Shown(v.arrowGO), r.reset) << "with no gold only an available reset is marked";
    EXPECT_EQ(ui.txtGain->GetText(), ToolMgr::ACNum(v.info->gain));
  }
  // The double-income boost marks every working grave's panel while it runs.
  for (bool on : {true, false}) {
    Send::SendMsg(SendType::UseAD, {MsgValue(on), MsgValue(ADType::DoubleGain)});
    for (const Row& r : rows) EXPECT_EQ(Shown(GraveAt(r.index).graveUI->doubleGO), on) << r.index;
  }
}

// A touch on empty ground closes every floating panel, as a grave tap does
// before it opens its own: the message carries nothing or the tapped object.
TEST(GraveViewTest, DisableAllUIClosesTheOpenPanelsWithOrWithoutAPayload) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "loop");
  BuildUI& build = *WorldViewMgr::Instance().View()->houseView->buildUI;
  for (bool withObject : {false, true}) {
    SCOPED_TRACE(withObject ? "with the tapped object" : "with no payload");
    GraveAt(1).graveUI->SetEnable(false, true);
    build.Click();
    game.Step(15);
    ASSERT_TRUE(GraveAt(1).graveUI->CheckEnable());
    ASSERT_TRUE(Active(build.lockGO));
    if (withObject)
      Send::SendMsg(SendType::DisableAllUI, {MsgValue(&GraveAt(0).btnUpgradeGrave->GetTransform())});
    else
      Send::SendMsg(SendType::DisableAllUI, Send::Empty());
    game.Step(15);
    EXPECT_FALSE(GraveAt(1).graveUI->CheckEnable());
    EXPECT_FALSE(Active(build.lockGO));
  }
}

// A level bought through the panel plays the upgrade effect; the level that
// gains a star also grows exactly the new step piece in, the others stay.
TEST(GraveViewTest, BuyingALevelPlaysTheEffectAndGrowsInTheNewStepPiece) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "loop");
  GraveItemView& grave = GraveAt(0);
  grave.info->SetLevel(3);
  grave.info->RefreshData();
  grave.graveUI->Upgrade();
  CurrencyMgr::Instance().SetGold(1e9);
  EXPECT_TRUE(Shown(grave.arrowGO)) << "an affordable level is marked";
  test::Tap(game, grave.btnUpgradeGrave->GetGameObject(), {0.0f, 1.2f, 0.0f});
  ASSERT_TRUE(grave.graveUI->CheckEnable());
  game.Step(20);
  Transform& pieces = grave.stepRoot->GetTransform();
  for (int target : {4, 5}) {
    SCOPED_TRACE("to level " + std::to_string(target));
    test::Tap(game, grave.graveUI->btnUpgrade->GetGameObject());
    ASSERT_EQ(grave.info->GetLevel(), target);
    EXPECT_EQ(grave.graveUI->txtLevel->GetText(), "Level " + std::to_string(target));
    EXPECT_TRUE(Shown(grave.upgradeFX)) << "the upgrade effect plays";
    const bool newStar = target == 5;
    EXPECT_EQ(pieces.GetChild(1)->GetGameObject().ActiveSelf(), newStar);
    EXPECT_EQ(pieces.GetChild(1)->LocalScale().x < 1.0f, newStar) << "only a new piece grows in";
    EXPECT_EQ(pieces.GetChild(0)->LocalScale(), Vec3::One());
    EXPECT_EQ(LitStars(*grave.graveUI), newStar ? 2 : 1);
    game.Step(15);
  }
  EXPECT_EQ(pieces.GetChild(1)->LocalScale(), Vec3::One());
  EXPECT_NEAR(grave.graveUI->imgLevelFill->FillAmount(), 0.0f, 1e-6f) << "a new star starts an empty step";
}

// The fill over a grave shows the head ghost's entry count while it runs and
// goes away once the ghost is in.
TEST(GraveViewTest, TheFillFollowsTheEntryCountOfTheGhostAtTheHead) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "late");
  int counting = -1;
  for (int frame = 0; frame < 60 * 60 && counting < 0; ++frame) {
    game.Step();
    for (int i = 0; i < 10 && counting < 0; ++i)
      if (GraveAt(i).info->canCountEnter && GraveAt(i).info->enterTimer > 0.5f) counting = i;
  }
  ASSERT_GE(counting, 0) << "no ghost reached the head of a queue in a minute";
  GraveItemView& grave = GraveAt(counting);
  EXPECT_TRUE(Active(grave.fillGO));
  EXPECT_NEAR(grave.imgFill->FillAmount(), grave.info->enterTimer / grave.info->productTime, 0.02f);
  bool ended = false;
  for (int frame = 0; frame < 600 && !ended; ++frame) {
    game.Step();
    ended = !grave.info->canCountEnter;
  }
  ASSERT_TRUE(ended) << "the head never went in";
  EXPECT_FALSE(Active(grave.fillGO)) << "the fill stayed up after the ghost went in";
}

}  // namespace
}  // namespace reaper

namespace reaper {
namespace {

// A grave bought at its panel answers at the button: a flash and a burst of coins.
TEST(GraveViewTest, UnlockingAGraveFlashesItsButtonAndBurstsCoinsFromIt) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "loop");
  CurrencyMgr::Instance().SetGold(1e6);
  TapAdd(game, 1);
  TapUnlockButton(game, 1);
  ASSERT_EQ(GraveAt(1).info->GetUnlockState(), UnlockState::Unlock);
  Button* button = GraveAt(1).graveUI->btnUnlock;
  EXPECT_GT(button->FlashAmount(), 0.0f);
  const auto* burst = button->GetGameObject().GetComponent<SpriteBurst>();
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->Playing());
}

}  // namespace
}  // namespace reaper
