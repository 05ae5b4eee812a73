/*
 * Plays the running game to check the flying reward offer from its first appearance to its payout.
 * Each test starts from the "loop" preset and reaches the live offer through the main window,
 * either waiting out the game's clock or calling Show directly to skip the wait. Pressing the
 * offer hands its kind and cash on to FlyRewardWindow, which pays after an ad. BoostMgr holds the
 * clock and the flag for an offer on show, while UseAD messages start and end the boosts that
 * decide which kinds may appear.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/CameraMgr.h"
#include "game/model/ADMgr.h"
#include "game/model/BoostMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/WorldMgr.h"
#include "game/ui/FlyRewardProxy.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/HudSpace.h"
#include "game/ui/MainWindow.h"
#include "support/game/BusRecorder.h"
#include "tests/game/ui/UiFixture.h"

namespace reaper::test {
namespace {

// A player past the tutorial with a working grave, so the income is above 0.
class FlyOfferTest : public UiFixture {
 protected:
  // Builds the harness itself, after the SDK is reset and ads are switched on, so the game starts
  // with both in place. The income check matters because with 0 income the 180-second cash
  // comparison would hold for a reward of 0.
  void SetUp() override {
    SDKBundle::ResetForTests();
    SetAds(true);
    game = std::make_unique<GameHarness>(dir.Path(), "loop");
    ASSERT_FALSE(GuideMgr::Instance().IsGuide());
    ASSERT_GT(WorldMgr::Instance().SecondIncome, 0.0);
  }
  // The screen size is shared by the whole process, so it goes back to the default here, even when
  // a test stops early on a failed ASSERT.
  void TearDown() override {
    Screen::SetSize(750, 1334);
    UiFixture::TearDown();
  }
  // Looked up on each call instead of being kept, because a test may restart the game between two
  // uses.
  static FlyRewardProxy& Offer() { return *MainWindow::Instance()->flyReward; }
  static bool Out() { return Offer().ItemGO->ActiveSelf(); }
  static std::string ShownIcon() {
    // Joins the names of all active icons, so two showing at once would give "Bonus_1Bonus_2",
    // which equals no expected name, and none gives an empty string.
    std::string shown;
    for (Transform* icon : Offer().rewardModelList)
      if (icon->GetGameObject().ActiveSelf()) shown += icon->GetGameObject().Name();
    return shown;
  }
  // The leading true reports the ad as watched, which sets the boost running; the same message
  // with false ends it.
  static void Boost(ADType type) { Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(type)}); }
};

TEST_F(FlyOfferTest, ComesEverySixtySecondsAndLeavesUntappedAfterThirty) {
  Run(59.5);
  EXPECT_FALSE(Out());
  // 59.5 s and then 1.0 s bracket the 60 s mark, leaving half a second on either side for frame
  // rounding.
  Run(1.0);
  ASSERT_TRUE(Out());
  // Still out just before 30 s; then it flies off and the clock runs again.
  Run(29.0);
  EXPECT_TRUE(Out());
  EXPECT_TRUE(BoostMgr::Instance().IsShowFly);
  // Goes past the 30 s stay and adds ENTER_TIME for the flight out, since the offer counts as out
  // until that flight ends.
  Run(1.5 + FlyRewardProxy::ENTER_TIME);
  EXPECT_FALSE(Out());
  EXPECT_FALSE(BoostMgr::Instance().IsShowFly);
  Run(58.0);
  EXPECT_FALSE(Out());
  Run(2.5);
  EXPECT_TRUE(Out());

  // A tap hides it and restarts the clock at once, whatever the window then does.
  Offer().btnReward->Press();
  EXPECT_FALSE(Out());
  EXPECT_TRUE(IsOpen("FlyRewardWindow"));
  EXPECT_FALSE(BoostMgr::Instance().IsShowFly);
  // Exactly 0 can be expected because no frame runs between the press and this check.
  EXPECT_EQ(BoostMgr::Instance().curShowFlyTime, 0.0f);
}

TEST_F(FlyOfferTest, KindsFollowTheRunningBoostsAndCashIs180SecondsOfIncome) {
  const double income = WorldMgr::Instance().SecondIncome;
  std::set<std::string> icons;
  for (int i = 0; i < 60; ++i) {
    Offer().Show();
    icons.insert(ShownIcon());
    if (Offer().curRewardType == FlyRewardType::Coin) {
      EXPECT_DOUBLE_EQ(Offer().reward, income * 180.0);
    }
  }
  EXPECT_EQ(icons, (std::set<std::string>{"Bonus_1", "Bonus_2", "Bonus_3"}));

  // No game time passes in this test, so Speed is still running when DoubleGain joins it below and
  // cash is the one kind left.
  Boost(ADType::Speed);
  for (int i = 0; i < 30; ++i) {
    Offer().Show();
    EXPECT_NE(Offer().curRewardType, FlyRewardType::Boost);
  }
  Boost(ADType::DoubleGain);
  for (int i = 0; i < 10; ++i) {
    Offer().Show();
    EXPECT_EQ(Offer().curRewardType, FlyRewardType::Coin);
    EXPECT_EQ(ShownIcon(), "Bonus_3");
  }
  // The cash is fixed when the offer appears.
  const double offered = Offer().reward;
  // The last Show left a cash offer out. Were the sum worked out at the tap, the window would hold
  // seven times the offered amount.
  WorldMgr::Instance().SecondIncome = income * 7.0;
  Offer().btnReward->Press();
  EXPECT_DOUBLE_EQ(FlyRewardWindow::Instance()->cashReward, offered);
}

TEST_F(FlyOfferTest, PathStaysOnScreenOnEveryShape) {
  bool first = true;
  for (const Vec2 size : {Vec2(750, 1334), Vec2(1080, 1920), Vec2(844, 390), Vec2(1000, 700)}) {
    // Each shape from a fresh start: the offer's sides alternate from show to show.
    if (!first) game->Restart();
    first = false;
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    const Vec2 canvas = Canvas::ScreenCanvasSize(static_cast<int>(size.x), static_cast<int>(size.y));
    Offer().isRecycle = false;
    Offer().Show();
    ASSERT_TRUE(Out());
    const RectTransform* rect = Offer().ItemGO->GetComponent<RectTransform>();
    // The sampled point is the icon's centre, so half its width is added on each side to test its
    // edges; the same half serves for the height.
    const float half = rect->SizeDelta().x * 0.5f;
    Run(FlyRewardProxy::ENTER_TIME + 0.1);  // in from the side
    float lowest = 1e9f, highest = -1e9f, left = 1e9f, right = -1e9f;
    // 27 s at 60 frames a second, kept under the 30 s stay because flying off would carry the icon
    // out over the edge being checked.
    for (int frame = 0; frame < 60 * 27; ++frame) {
      game->Step();
      // The HUD point of the icon's centre, as canvas units from the bottom left.
      const Vec2 at = HudSpace::ToCanvasPoint(HudSpace::FromWorld(Offer().Trans->Position(), Offer().Trans));
      const float x = at.x, y = at.y;
      lowest = std::min(lowest, y - half), highest = std::max(highest, y + half);
      left = std::min(left, x - half), right = std::max(right, x + half);
    }
    SCOPED_TRACE(size.x);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, canvas.y);
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(right, canvas.x);
    // It does wander across the screen.
    EXPECT_GT(right - left, 350.0f);
    Offer().Hide();
  }
}

TEST_F(FlyOfferTest, APressWellOutsideThePictureCatchesTheFlyingIconAndNeverPans) {
  // Counts DisableAllUI messages, which stand for a pan starting. The bus is given this object's
  // address, so the destructor must unregister it before the case ends.
  struct PanWatch {
    PanWatch() { Send::RegisterMsg(SendType::DisableAllUI, this, &PanWatch::On); }
    ~PanWatch() { Send::UnregisterMsg(SendType::DisableAllUI, this, &PanWatch::On); }
    void On(MsgArgs) { ++count; }
    int count = 0;
  };
  // Presses 1.4 half-sizes of the picture from its centre, at points of its
  // swing across the screen.
  const struct {
    Vec2 offset;  // in half-sizes of the picture
    double after;
  } cases[] = {{{1.4f, 0.0f}, 2.2}, {{0.0f, -1.4f}, 3.0}, {{-1.4f, 1.4f}, 4.0}, {{1.4f, 1.4f}, 5.0}};
  // Pixels per canvas unit: the icon's place is worked out in canvas units, but Input takes screen
  // pixels.
  const float px = Canvas::ScreenScale(Screen::Width(), Screen::Height());
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << ", " << c.offset.y << " after " << c.after);
    Offer().isRecycle = false;
    Offer().Show();
    ASSERT_TRUE(Out());
    Run(c.after);
    ASSERT_TRUE(Out());
    const Transform* picture = nullptr;
    for (Transform* icon : Offer().rewardModelList)
      if (icon->GetGameObject().ActiveSelf()) picture = icon;
    ASSERT_NE(picture, nullptr);
    // Measured on the visible picture, not on ItemGO. For a picture 100 units wide, half is 50 and
    // an offset of 1.4 lands 70 units from the centre, 20 beyond the edge.
    const float half = picture->GetGameObject().GetComponent<RectTransform>()->SizeDelta().x * 0.5f;
    const Vec2 centre = HudSpace::ToCanvasPoint(HudSpace::FromWorld(Offer().Trans->Position(), Offer().Trans));
    const Vec2 at = (centre + c.offset * half) * px;

    // A point off the screen would miss whatever the size of the catch area, so such a case stops
    // here as a bad setup.
    ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < static_cast<float>(Screen::Width()) &&
                at.y < static_cast<float>(Screen::Height()))
        << at.x << ", " << at.y;
    PanWatch pans;
    const Vec3 cameraGoal = CameraMgr::Instance().TargetPos();
    Input::FeedPointerDown(0, at);
    game->Step();
    // The finger is still down, so the offer must be caught by the press itself and not by the
    // release.
    EXPECT_FALSE(Out());
    EXPECT_TRUE(IsOpen("FlyRewardWindow"));
    // The finger moves on as a drag would; the press belongs to the offer.
    Input::FeedPointerMove(0, at + Vec2(0.0f, 120.0f));
    game->Step(3);
    Input::FeedPointerUp(0, at + Vec2(0.0f, 120.0f));
    game->Step(2);
    EXPECT_EQ(pans.count, 0) << "the press started a pan";
    EXPECT_FALSE(CameraMgr::Instance().CanDrag());
    EXPECT_EQ(CameraMgr::Instance().TargetPos(), cameraGoal);
    WindowMgr::Instance().CloseWindow("FlyRewardWindow");
    Run(0.5);
  }
}

TEST_F(FlyOfferTest, WindowPaysItsKindOnlyAfterTheAd) {
  const struct {
    FlyRewardType type;
    const char* title;
    const char* desc;
    const char* icon;
    bool cashShown;
  } cases[] = {
      {FlyRewardType::Coin, "Free Cash", "Get extra cash for free", "flyChest", true},
      {FlyRewardType::Boost, "Boost", "Speed X2 for 5 MIN", "flySpeed", false},
      {FlyRewardType::DoubleGain, "Double Gain", "Income X2 for 5 MIN!", "flyBoost", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    BusRecorder recorder;
    SetGold(100);
    // Every kind is given 3600, but only Coin may pay it: 100 + 3600 = 3700, while the boosts
    // leave the gold at 100.
    FlyRewardWindow::OpenWindow(c.type, 3600.0);
    FlyRewardWindow* w = FlyRewardWindow::Instance();
    ASSERT_TRUE(IsOpen("FlyRewardWindow"));
    EXPECT_EQ(TextAt(w, "Root/BG/Title"), c.title);
    EXPECT_EQ(TextAt(w, "Root/BG/bgList/txtDesc"), c.desc);
    EXPECT_EQ(SpriteAt(w, "Root/BG/bgList/icon"), c.icon);
    EXPECT_EQ(ActiveAt(w, "Root/BG/txtCoin"), c.cashShown);
    EXPECT_EQ(ActiveAt(w, "Root/BG/txtTime"), !c.cashShown);
    EXPECT_EQ(TextAt(w, c.cashShown ? "Root/BG/txtCoin" : "Root/BG/txtTime"), c.cashShown ? "3.6K" : "5 MIN");

    Press(w, "Root/BG/btnCollect");
    // The prefix has to match the game's placement string letter for letter, its spelling
    // included.
    EXPECT_EQ(SDKBundle::AdService().Placement(), std::string("FlyRewordAD_") + EnumToName(c.type));
    EXPECT_DOUBLE_EQ(Gold(), 100.0);
    WatchAd();
    EXPECT_FALSE(IsOpen("FlyRewardWindow"));
    EXPECT_DOUBLE_EQ(Gold(), c.type == FlyRewardType::Coin ? 3700.0 : 100.0);
    EXPECT_EQ(recorder.Count(SendType::ShowFlyCoin), c.type == FlyRewardType::Coin ? 1 : 0);
    EXPECT_EQ(ADMgr::Instance().speedInUse(), c.type == FlyRewardType::Boost);
    EXPECT_EQ(ADMgr::Instance().doubleGainInUse(), c.type == FlyRewardType::DoubleGain);
    // Ends whichever boost this row started, or the next row's in-use checks would see it still
    // running.
    Send::SendMsg(SendType::UseAD, {MsgValue(false), MsgValue(ADType::Speed)});
    Send::SendMsg(SendType::UseAD, {MsgValue(false), MsgValue(ADType::DoubleGain)});
  }
  // Closed: the offer is gone, nothing paid.
  SetGold(100);
  // Coin is the kind to close here, since a wrong payout would show in the gold.
  FlyRewardWindow::OpenWindow(FlyRewardType::Coin, 3600.0);
  Press(FlyRewardWindow::Instance(), "Root/BG/btnClose");
  Run(0.5);
  EXPECT_FALSE(IsOpen("FlyRewardWindow"));
  EXPECT_DOUBLE_EQ(Gold(), 100.0);
}

}  // namespace
}  // namespace reaper::test
