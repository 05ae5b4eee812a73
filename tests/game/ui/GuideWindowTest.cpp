/*
 * Checks the tutorial pointer: where it stands, when it hides, and that following it moves the
 * tutorial on. GuideMgr holds the current step, UiHooks supplies the world target for some steps,
 * and GuideWindow projects that target onto the canvas. The tests jump to a step, run a few frames
 * so the pointer can follow, and compare canvas positions with a small tolerance. The last test
 * goes through the upgrade steps with real taps, including the detour of closing the list too
 * early.
 */
#include <gtest/gtest.h>

#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "game/model/HouseInfo.h"
#include "game/model/HouseItemInfo.h"
#include "game/model/UpgradeInfo.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "game/ui/GuideWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/UiHooks.h"
#include "game/ui/UpgradeItemView.h"
#include "game/ui/UpgradeWindow.h"
#include "tests/game/ui/UiFixture.h"

namespace reaper::test {
namespace {

class GuideWindowTest : public UiFixture {
 protected:
  void TearDown() override {
    Screen::SetSize(750, 1334);
    UiFixture::TearDown();
  }
  static GuideWindow* Guide() { return GuideWindow::Instance(); }
  // Jumps the tutorial to `step`, as GuideMgr announces it.
  static void GoTo(GuideType step) {
    // The step has to be set before the message goes out, since the message carries no data and
    // listeners can only read the step from GuideMgr.
    GuideMgr::Instance().SetCurGuideType(step);
    Send::SendMsg(SendType::SetGuide, Send::Empty());
  }
  static GuideType Step() { return GuideMgr::Instance().CurGuideType(); }
  static Vec2 CanvasPosOf(const Transform& t) {
    // Layouts are brought up to date first, because a rectangle read before that could still have
    // its old place or size.
    Canvas::UpdateAllLayouts();
    const RectTransform* r = t.GetGameObject().GetComponent<RectTransform>();
    const UiRect box = r->CanvasRect();
    return box.Center();
  }
  // A real tap, through the input system, at a canvas point.
  void TapCanvas(Vec2 canvas) {
    // Input works in screen pixels, not canvas units. On a 1080 wide screen the scale is 1080 /
    // 750 = 1.44, so canvas x 375 becomes pixel 540.
    const float scale = static_cast<float>(Screen::Width()) / Canvas::kReferenceWidth;
    const Vec2 px(canvas.x * scale, canvas.y * scale);
    Input::FeedPointerDown(0, px);
    // Press and release go into separate frames, so the event system sees the pointer held down
    // before it is let go.
    game->Step();
    Input::FeedPointerUp(0, px);
    game->Step();
  }
};

TEST_F(GuideWindowTest, OpensWithTheBattleAndPointsAtTheBuildPanelFirst) {
  ASSERT_TRUE(GuideMgr::Instance().IsGuide());
  EXPECT_TRUE(IsOpen("GuideWindow"));
  EXPECT_EQ(Step(), GuideType::StartGuide);
  ASSERT_TRUE(UiHooks::getGuidePoint);
  Transform* target = UiHooks::getGuidePoint();
  ASSERT_NE(target, nullptr);
  Run(0.1);
  ASSERT_TRUE(Guide()->PointerShown());
  const std::optional<Vec2> expected = GuideWindow::Project(target->Position(), Vec2(750, 1334));
  ASSERT_TRUE(expected);
  EXPECT_NEAR(Guide()->PointerCanvasPos().x, expected->x, 0.5f);
  EXPECT_NEAR(Guide()->PointerCanvasPos().y, expected->y, 0.5f);
}

TEST_F(GuideWindowTest, ProjectionMapsTheViewportOntoThe750WideCanvas) {
  const Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  // The canvas is always 750 wide and its height follows the screen's shape. For 1080 x 1920 it is
  // 750 x 1920 / 1080 = 1333.33, so the viewport point (0.25, 0.75) lands on (187.5, 1000).
  const struct {
    Vec2 screen;
    Vec2 viewport;
    Vec2 canvas;
  } cases[] = {
      {{1080, 1920}, {0.5f, 0.5f}, {375.0f, 666.67f}},
      {{750, 1334}, {0.5f, 0.5f}, {375.0f, 667.0f}},
      {{1080, 1920}, {0.25f, 0.75f}, {187.5f, 1000.0f}},
      {{750, 1334}, {0.1f, 0.9f}, {75.0f, 1200.6f}},
  };
  for (const auto& c : cases) {
    Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    // The depth of 12 only has to lie in front of the camera. It drops out again when the point is
    // projected back.
    const Vec3 world = camera->ViewportToWorldPoint(Vec3(c.viewport.x, c.viewport.y, 12.0f));
    const std::optional<Vec2> p = GuideWindow::Project(world, c.screen);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, c.canvas.x, 0.02f) << c.screen.x;
    EXPECT_NEAR(p->y, c.canvas.y, 0.02f) << c.screen.x;
  }
  // Behind the camera there is nothing to point at.
  EXPECT_FALSE(GuideWindow::Project(camera->ViewportToWorldPoint(Vec3(0.5f, 0.5f, -5.0f)), Vec2(750, 1334)));
}

TEST_F(GuideWindowTest, AHiddenTargetHidesThePointerUntilItShows) {
  // The build's complete button is hidden while the first house builds
  // (the game reopened during the build shows its wait page).
  ASSERT_NE(WorldMgr::Instance().CurWorld()->houseInfo->GetNextInfo(), nullptr);
  // The waiting state is set before the restart, so the reopened game finds the build still under
  // way and keeps its complete button hidden.
  WorldMgr::Instance().CurWorld()->houseInfo->GetNextInfo()->SetToWait();
  GoTo(GuideType::ClickHouseBuild);
  game->Restart();
  ASSERT_EQ(Step(), GuideType::ClickHouseBuild);
  HouseItemInfo* house = WorldMgr::Instance().CurWorld()->houseInfo->GetNextInfo();
  ASSERT_NE(house, nullptr);
  Run(0.1);
  ASSERT_TRUE(UiHooks::getGuidePoint);
  Transform* complete = UiHooks::getGuidePoint();
  ASSERT_NE(complete, nullptr);
  ASSERT_FALSE(complete->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(Guide()->PointerShown()) << "the pointer showed over a hidden button";

  house->SetToReady();
  Run(0.1);
  ASSERT_TRUE(complete->GetGameObject().ActiveInHierarchy());
  ASSERT_TRUE(Guide()->PointerShown());
  const std::optional<Vec2> expected = GuideWindow::Project(complete->Position(), Vec2(750, 1334));
  ASSERT_TRUE(expected);
  EXPECT_NEAR(Guide()->PointerCanvasPos().x, expected->x, 0.5f);
  EXPECT_NEAR(Guide()->PointerCanvasPos().y, expected->y, 0.5f);
}

TEST_F(GuideWindowTest, ShowOnlyStepsAndFinishHideThePointer) {
  for (GuideType step :
       {GuideType::LookAtGrave, GuideType::LookAtDeath, GuideType::LookAtGhost, GuideType::LookAtGround}) {
    // Going back to a step with a pointer before each round proves that the step under test hides
    // it, not the one before.
    GoTo(GuideType::ClickUpgrade);
    EXPECT_TRUE(Guide()->PointerShown());
    GoTo(step);
    Run(0.05);
    EXPECT_FALSE(Guide()->PointerShown()) << EnumToName(step);
  }
  // The last step ends the tutorial and closes the window.
  GoTo(GuideType::ClickPeople);
  Send::SendMsg(SendType::NextGuide, Send::Empty());
  EXPECT_FALSE(GuideMgr::Instance().IsGuide());
  Run(0.5);
  EXPECT_FALSE(IsOpen("GuideWindow"));
}

TEST_F(GuideWindowTest, AtClickPeopleThePointerFollowsThePersonAndHidesWithoutOne) {
  GameObject* person = Scene::Active()->CreateGameObject("person");
  Transform* target = nullptr;
  // The hook reads the local variable by reference, so changing target below is enough to make the
  // person appear or vanish for the guide.
  UiHooks::getFirstPeople = [&target] { return target; };
  GoTo(GuideType::ClickPeople);
  Run(0.05);
  EXPECT_FALSE(Guide()->PointerShown());  // nobody to tap yet

  const Camera* camera = Camera::Main();
  person->GetTransform().SetPosition(camera->ViewportToWorldPoint(Vec3(0.3f, 0.4f, 12.0f)));
  target = &person->GetTransform();
  Run(0.05);
  ASSERT_TRUE(Guide()->PointerShown());
  // The viewport x times the canvas width: 0.3 x 750 = 225, and after the move 0.6 x 750 = 450.
  EXPECT_NEAR(Guide()->PointerCanvasPos().x, 225.0f, 0.5f);
  person->GetTransform().SetPosition(camera->ViewportToWorldPoint(Vec3(0.6f, 0.4f, 12.0f)));
  Run(0.05);
  EXPECT_NEAR(Guide()->PointerCanvasPos().x, 450.0f, 0.5f);

  target = nullptr;  // the person died or walked out
  Run(0.05);
  EXPECT_FALSE(Guide()->PointerShown());
  // The hook refers to a local of this test and must not be called once the function has returned.
  UiHooks::getFirstPeople = nullptr;
}

TEST_F(GuideWindowTest, UpgradeStepsCannotLockTheTutorial) {
  MainWindow* hud = MainWindow::Instance();
  GoTo(GuideType::ClickUpgrade);
  Run(0.05);
  // The pointer sits on the HUD button and lets the tap through to it.
  const Vec2 button = CanvasPosOf(hud->btnUpgrade->GetTransform());
  EXPECT_NEAR(Guide()->PointerCanvasPos().x, button.x, 0.5f);
  EXPECT_NEAR(Guide()->PointerCanvasPos().y, button.y, 0.5f);
  TapCanvas(Guide()->PointerCanvasPos());
  EXPECT_TRUE(IsOpen("UpgradeWindow"));
  // A second tap inside the half second changes nothing: one step only.
  hud->btnUpgrade->Press();
  Run(0.6);
  EXPECT_EQ(Step(), GuideType::UpgradeHire);
  // The extra second would bring out a step queued by the second tap. The tutorial must still
  // stand at the hire.
  Run(1.0);
  EXPECT_EQ(Step(), GuideType::UpgradeHire);

  // The pointer is on the first row's buy button.
  std::optional<Vec3> first = UpgradeWindow::Instance()->GetFirstUpgradeBtn();
  ASSERT_TRUE(first);
  // GetFirstUpgradeBtn gives a world position, so it is compared with the pointer's own world
  // position and not with its canvas point.
  EXPECT_NEAR(Guide()->GetTransform().Find("Root/Guide")->Position().x, first->x, 0.5f);

  // Closed without the hire: the pointer goes back to the HUD button, which opens the list again.
  WindowMgr::Instance().CloseWindow<UpgradeWindow>();
  // Closing the list does not take the step back. It stays at UpgradeHire and just the pointer's
  // target changes, which is why the step is checked again after reopening.
  Run(0.5);
  EXPECT_NEAR(Guide()->PointerCanvasPos().x, button.x, 0.5f);
  hud->btnUpgrade->Press();
  EXPECT_TRUE(IsOpen("UpgradeWindow"));
  Run(0.6);
  EXPECT_EQ(Step(), GuideType::UpgradeHire);

  // The hire (free in the tutorial) closes the list and moves the tutorial on.
  UpgradeInfo* hire = UpgradeMgr::Instance().GetCurList().front().get();
  // Makes sure the hire can be bought, so that a failure below points at the tap or the tutorial
  // and not at the price.
  ASSERT_TRUE(hire->CheckCanUpgrade());
  const int level = hire->GetLevel();
  // Tapped through the input system instead of Press, so the guide window lying over the list must
  // let the touch through to the row's button.
  TapCanvas(CanvasPosOf(UpgradeWindow::Instance()->viewList.front()->btnUpgrade->GetTransform()));
  Run(0.5);
  EXPECT_FALSE(IsOpen("UpgradeWindow"));
  EXPECT_EQ(Step(), GuideType::LookAtDeath);
  EXPECT_EQ(hire->GetLevel(), level + 1);
}

}  // namespace
}  // namespace reaper::test
