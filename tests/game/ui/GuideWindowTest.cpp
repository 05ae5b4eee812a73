#include <gtest/gtest.h>

#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/actors/CameraMgr.h"
#include "game/actors/SkyBackdrop.h"
#include "game/core/D2TableMgr.h"
#include "game/core/LanguageMgr.h"
#include "game/core/RefLanguage.h"
#include "game/core/Send.h"
#include "game/model/GraveInfo.h"
#include "game/model/GraveItemInfo.h"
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
#include "game/view/BuildUI.h"
#include "game/view/GraveItemView.h"
#include "game/view/GraveUI.h"
#include "game/view/HouseItemView.h"
#include "game/view/HouseView.h"
#include "game/view/WorldView.h"
#include "game/view/WorldViewMgr.h"
#include "support/LogCapture.h"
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
    GuideMgr::Instance().SetCurGuideType(step);
    Send::SendMsg(SendType::SetGuide, Send::Empty());
  }
  static GuideType Step() { return GuideMgr::Instance().CurGuideType(); }
  static Vec2 CanvasPosOf(const Transform& t) {
    Canvas::UpdateAllLayouts();
    const RectTransform* r = t.GetGameObject().GetComponent<RectTransform>();
    const UiRect box = r->CanvasRect();
    return box.Center();
  }
  static HouseItemInfo* FirstHouse() { return WorldMgr::Instance().CurWorld()->houseInfo->InfoList().front().get(); }
  static GraveItemInfo* FirstGrave() { return WorldMgr::Instance().CurWorld()->graveInfo->At(0); }
  static WorldView* World() { return WorldViewMgr::Instance().View(); }
  static void ExpectPointerAt(const Transform* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(Guide()->PointerShown());
    const std::optional<Vec2> expected = GuideWindow::Project(target->Position(), Vec2(750, 1334));
    ASSERT_TRUE(expected);
    EXPECT_NEAR(Guide()->PointerCanvasPos().x, expected->x, 0.5f);
    EXPECT_NEAR(Guide()->PointerCanvasPos().y, expected->y, 0.5f);
  }
  // The viewport point of a world position seen by the main camera.
  static Vec3 Viewport(Vec3 world) { return Camera::Main()->WorldToViewportPoint(world); }
  static bool OnScreen(Vec3 world) {
    const Vec3 v = Viewport(world);
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
  }
  // A real tap, through the input system, at a canvas point.
  void TapCanvas(Vec2 canvas) {
    const float scale = Canvas::ScreenScale(Screen::Width(), Screen::Height());
    const Vec2 px(canvas.x * scale, canvas.y * scale);
    Input::FeedPointerDown(0, px);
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

TEST_F(GuideWindowTest, TheStartViewShowsTheFirstHouseAndTheGraveRowOnEveryShape) {
  Transform* house = UiHooks::getGuidePoint ? UiHooks::getGuidePoint() : nullptr;
  ASSERT_NE(house, nullptr);
  ASSERT_NE(World()->GetGraveByIndex(0), nullptr);
  Transform& grave = World()->GetGraveByIndex(0)->GetTransform();
  const std::pair<const char*, Transform*> sights[] = {
      {"the house's plot", house},
      {"the house's price", house->Find("AddBuild/txtCoin")},
      {"the house's marker", house->Find("AddBuild/tip")},
      {"the grave", &grave},
      {"the grave's price", grave.Find("Add/txtCoin")},
      {"the grave's marker", grave.Find("Add/tip")},
      {"the head of the grave's queue", grave.Find("WaitPoint")},
  };
  for (const auto& [name, t] : sights) ASSERT_NE(t, nullptr) << name;
  SkyBackdrop* sky = game->GetEngine().GetScene().FindObjectOfType<SkyBackdrop>();
  ASSERT_NE(sky, nullptr);
  // Turned and turned back before the first move: each shape gets its own
  // start view, and a portrait one is the scene's, as it always was.
  for (const Vec2 screen : {Vec2(750, 1334), Vec2(844, 390), Vec2(390, 844), Vec2(1000, 700), Vec2(320, 568)}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    Run(0.5);
    ASSERT_EQ(Step(), GuideType::StartGuide);
    const Vec3 at = Camera::Main()->GetTransform().Position();
    if (screen.x < screen.y) {
      EXPECT_NEAR(at.x, 1.0f, 1e-4f);
      EXPECT_NEAR(at.y, 19.0f, 1e-4f);
      EXPECT_NEAR(at.z, -7.0f, 1e-4f);
      EXPECT_FLOAT_EQ(Camera::Main()->FieldOfView(), 55.0f);
    }
    for (const auto& [name, t] : sights) EXPECT_TRUE(OnScreen(t->Position())) << name;
    EXPECT_LE(Camera::Main()->FieldOfView(), CameraMgr::Instance().MaxFov());
    // The night sky stands behind the first house's buildings (5 units deep
    // at most), so it never hides them in the start view.
    sky->Place();
    EXPECT_GT(sky->GetTransform().Position().z, house->Position().z + 5.0f);
  }
}

TEST_F(GuideWindowTest, TheWorldsNameGivesWayToTheCaptionUntilTheTutorialEnds) {
  MainWindow* hud = MainWindow::Instance();
  ASSERT_NE(hud, nullptr);
  for (const GuideType step : {GuideType::StartGuide, GuideType::ClickGrave, GuideType::LookAtGround}) {
    GoTo(step);
    Run(0.1);
    EXPECT_TRUE(Guide()->CaptionShown()) << EnumToName(step);
    EXPECT_FALSE(ActiveAt(hud, "Root/bgWorld")) << EnumToName(step);
  }
  GoTo(GuideType::ClickPeople);
  Run(0.1);
  Send::SendMsg(SendType::NextGuide, Send::Empty());
  ASSERT_FALSE(GuideMgr::Instance().IsGuide());
  Run(0.1);
  EXPECT_TRUE(ActiveAt(hud, "Root/bgWorld"));
  EXPECT_EQ(TextAt(hud, "Root/bgWorld/txtWorld"), "Moonlit Graveyard");
  // A start after the tutorial shows it from the first frame.
  game->Restart();
  game->Step();
  EXPECT_TRUE(ActiveAt(MainWindow::Instance(), "Root/bgWorld"));
}

TEST_F(GuideWindowTest, ProjectionMapsTheViewportOntoTheScreenCanvas) {
  const Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  const struct {
    Vec2 screen;
    Vec2 viewport;
    Vec2 canvas;
  } cases[] = {
      {{1080, 1920}, {0.5f, 0.5f}, {540.0f, 960.0f}},
      {{750, 1334}, {0.5f, 0.5f}, {375.0f, 667.0f}},
      {{390, 844}, {0.25f, 0.75f}, {187.5f, 1217.31f}},
      {{750, 1334}, {0.1f, 0.9f}, {75.0f, 1200.6f}},
      // Landscape: 900 units high, as wide as the screen makes it.
      {{844, 390}, {0.25f, 0.5f}, {486.92f, 450.0f}},
      {{1000, 700}, {1.0f, 1.0f}, {1285.71f, 900.0f}},
  };
  for (const auto& c : cases) {
    Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    const Vec3 world = camera->ViewportToWorldPoint(Vec3(c.viewport.x, c.viewport.y, 12.0f));
    const std::optional<Vec2> p = GuideWindow::Project(world, c.screen);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, c.canvas.x, 0.02f) << c.screen.x;
    EXPECT_NEAR(p->y, c.canvas.y, 0.02f) << c.screen.x;
  }
  // Behind the camera there is nothing to point at.
  EXPECT_FALSE(GuideWindow::Project(camera->ViewportToWorldPoint(Vec3(0.5f, 0.5f, -5.0f)), Vec2(750, 1334)));
}

TEST_F(GuideWindowTest, WhileTheFirstHouseBuildsThePointerShowsTheTimerThenTheCompleteButton) {
  // Bought the way a player does: the build spot, then the free unlock.
  World()->houseView->buildUI->Click();
  World()->houseView->buildUI->TryUnlock();
  ASSERT_EQ(Step(), GuideType::ClickHouseBuild);
  ASSERT_FALSE(FirstHouse()->ReadyToUnlock());
  // Played on, and reopened during the build: the complete button is hidden
  // while the house builds, so the pointer is on the time left.
  for (bool reopen : {false, true}) {
    if (reopen) game->Restart();
    ASSERT_EQ(Step(), GuideType::ClickHouseBuild);
    Run(0.1);
    const BuildUI& build = *World()->houseView->buildUI;
    ASSERT_FALSE(build.GetBtnBuild()->ActiveInHierarchy());
    ExpectPointerAt(&build.txtTime->GetTransform());
  }

  FirstHouse()->SetToReady();  // the time is up (or the advertisement skipped it): readyAction
  Run(0.05);
  const BuildUI& build = *World()->houseView->buildUI;
  ASSERT_TRUE(build.GetBtnBuild()->ActiveInHierarchy());
  ExpectPointerAt(&build.GetBtnBuild()->GetTransform());
}

TEST_F(GuideWindowTest, EachStepHasItsCaptionClearOfThePointer) {
  const struct {
    GuideType step;
    const char* caption;
  } cases[] = {
      {GuideType::StartGuide, "Build a house: people will move in"},
      {GuideType::ClickHouseUnlock, "Your first house is free"},
      {GuideType::ClickHouseBuild, "Building... wait, or skip"},
      {GuideType::LookAtGrave, "Ghosts rest in graves"},
      {GuideType::ClickGrave, "Open the grave"},
      {GuideType::ClickUnlockGrave, "Your first grave is free"},
      {GuideType::ClickUpgrade, "Reapers bring the ghosts"},
      {GuideType::UpgradeHire, "Hire your first reaper"},
      {GuideType::LookAtDeath, "Your reaper takes people; their ghosts follow"},
      {GuideType::LookAtGhost, "A ghost entering a grave pays gold"},
      {GuideType::LookAtGround, "People keep coming from the houses"},
      {GuideType::ClickPeople, "Tap a person to help your reaper"},
  };
  Transform* backing = Guide()->GetTransform().Find("Root/Caption");
  ASSERT_NE(backing, nullptr);
  const Text* line = backing->Find("txtCaption")->GetGameObject().GetComponent<Text>();
  ASSERT_NE(line, nullptr);
  // At least 14 px high on a 390 px wide phone: 27 of the canvas's 750 units.
  EXPECT_GE(line->BestFit() ? line->MinSize() : line->FontSize(), 27);
  for (const Vec2 screen : {Vec2(750, 1334), Vec2(390, 844), Vec2(320, 568), Vec2(1000, 700), Vec2(844, 390)}) {
    Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    for (const auto& c : cases) {
      GoTo(c.step);
      Run(0.05);
      ASSERT_EQ(Step(), c.step);
      ASSERT_TRUE(Guide()->CaptionShown()) << EnumToName(c.step);
      EXPECT_EQ(Guide()->CaptionText(), c.caption);
      Canvas::UpdateAllLayouts();
      const UiRect box = backing->GetGameObject().GetComponent<RectTransform>()->CanvasRect();
      if (Guide()->PointerShown()) {
        // Neither the fingertip nor the middle of what it points at is under the caption.
        EXPECT_FALSE(box.Contains(Guide()->PointerCanvasPos())) << EnumToName(c.step) << " at " << screen.x;
      }
      // On a landscape screen a caption kept clear of a high target stays
      // in the upper half, beside it, rather than over the graves.
      if (screen.x > 2.0f * screen.y && c.step == GuideType::StartGuide) {
        const float canvasHeight = Canvas::ScreenCanvasSize(static_cast<int>(screen.x), static_cast<int>(screen.y)).y;
        EXPECT_GT(box.y, canvasHeight / 2.0f) << "the first caption at " << screen.x;
      }
      // The caption lets taps through to whatever lies under it.
      const float scale = Canvas::ScreenScale(static_cast<int>(screen.x), static_cast<int>(screen.y));
      if (Graphic* hit = UiEventSystem::PickGraphic(box.Center() * scale)) {
        EXPECT_FALSE(hit->GetTransform().IsChildOf(Guide()->GetTransform())) << EnumToName(c.step);
      }
    }
  }
  // The last step ends the tutorial: no caption is left behind.
  Send::SendMsg(SendType::NextGuide, Send::Empty());
  ASSERT_EQ(Step(), GuideType::FinishGuide);
  EXPECT_FALSE(Guide()->CaptionShown());
}

TEST_F(GuideWindowTest, CaptionsAreLanguageKeys) {
  const ParsedTable t = D2TableMgr::LoadTableByText("language",
                                                    "hint\nKey\tCN\tDE\n"
                                                    "Open the grave\t\tÖffne das Grab\n"
                                                    "Reapers bring the ghosts\t\t\n",
                                                    2, 3);
  D2TableMgr::LoadByTable<std::string, RefLanguage>(RefLanguage::cacheMap, t);
  struct Unload {
    ~Unload() { RefLanguage::cacheMap.Clear(); }
  } unload;
  LanguageMgr::Instance().SetCurLang(15);
  GoTo(GuideType::ClickGrave);
  Run(0.05);
  EXPECT_EQ(Guide()->CaptionText(), "Öffne das Grab");
  // A key without a text in the language shows the key.
  GoTo(GuideType::ClickUpgrade);
  Run(0.05);
  EXPECT_EQ(Guide()->CaptionText(), "Reapers bring the ghosts");
}

TEST_F(GuideWindowTest, TheClosingCardOpensOnceWhenTheTutorialEnds) {
  GoTo(GuideType::ClickPeople);
  Run(0.1);
  EXPECT_FALSE(IsOpen("GuideEndWindow"));
  Send::SendMsg(SendType::NextGuide, Send::Empty());
  ASSERT_FALSE(GuideMgr::Instance().IsGuide());
  ASSERT_TRUE(IsOpen("GuideEndWindow"));
  Run(0.5);
  BaseWindow* card = WindowMgr::Instance().GetWindow("GuideEndWindow");
  EXPECT_EQ(TextAt(card, "Root/BG/txtTitle"), "The graveyard is yours");
  Press(card, "Root/BG/btnClose");
  Run(0.5);
  EXPECT_FALSE(IsOpen("GuideEndWindow"));
  EXPECT_FALSE(IsOpen("GuideWindow"));

  // The next start finds the tutorial over and shows nothing of it.
  game->Restart();
  Run(1.0);
  EXPECT_FALSE(IsOpen("GuideEndWindow"));
  EXPECT_FALSE(IsOpen("GuideWindow"));
}

TEST_F(GuideWindowTest, TheEndFramesTheGravesAndTheFirstHouse) {
  // The world as the tutorial leaves it: the first house built, the first
  // grave working and the second for sale, grave 0's panel still open.
  HouseItemInfo* house = FirstHouse();
  house->SetToWait();
  house->SetToReady();
  house->Unlock();
  FirstGrave()->Unlock();
  Run(0.5);
  GraveUI* panel = World()->GetWaitGrave(0)->graveUI.get();
  ASSERT_NE(panel, nullptr);
  panel->SetEnable(false, true);

  // A tutorial move that leaves the open panel off screen closes it, as a pan does.
  GoTo(GuideType::LookAtGround);
  Run(1.0);
  ASSERT_FALSE(OnScreen(panel->itemGO->GetTransform().Position()));
  EXPECT_FALSE(panel->CheckEnable()) << "the grave panel stayed open off screen";

  for (const Vec2 screen : {Vec2(750, 1334), Vec2(390, 844), Vec2(320, 568), Vec2(1000, 700), Vec2(844, 390)}) {
    Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    GuideMgr::Instance().SetIsGuide(true);
    GoTo(GuideType::ClickPeople);
    Run(0.5);
    Send::SendMsg(SendType::NextGuide, Send::Empty());
    ASSERT_FALSE(GuideMgr::Instance().IsGuide());
    Run(2.0);
    std::vector<std::pair<const char*, Vec3>> sights = {
        {"grave 0", World()->GetGraveByIndex(0)->GetTransform().Position()},
        {"grave 1", World()->GetGraveByIndex(1)->GetTransform().Position()},
        {"house 0 left", World()->houseView->GetHouse(0)->houseL->GetTransform().Position()},
        {"house 0 right", World()->houseView->GetHouse(0)->houseR->GetTransform().Position()},
    };
    for (const auto& [name, where] : sights) EXPECT_TRUE(OnScreen(where)) << name << " at " << screen.x;
    // Within the camera's own rules.
    const CameraMgr& camera = CameraMgr::Instance();
    EXPECT_GE(camera.TargetPos().x, CameraMgr::MIN_X);
    EXPECT_LE(camera.TargetPos().x, CameraMgr::MAX_X);
    EXPECT_GE(camera.TargetPos().z, CameraMgr::MIN_Z);
    EXPECT_LE(camera.TargetPos().z, camera.HeightZ());
    EXPECT_GE(Camera::Main()->FieldOfView(), CameraMgr::MIN_FOV);
    EXPECT_LE(Camera::Main()->FieldOfView(), CameraMgr::MAX_FOV);
    WindowMgr::Instance().CloseWindow("GuideEndWindow");
  }
}

TEST_F(GuideWindowTest, AStoredStepThatCanNoLongerBeDoneMovesOn) {
  const struct {
    const char* what;
    GuideType stored;
    void (*done)();  // what the store says was done already
    GuideType landsOn;
  } cases[] = {
      {"grave 0 bought at ClickUnlockGrave", GuideType::ClickUnlockGrave, [] { FirstGrave()->Unlock(); },
       GuideType::ClickUpgrade},
      {"house 0 bought at ClickHouseUnlock", GuideType::ClickHouseUnlock, [] { FirstHouse()->SetToWait(); },
       GuideType::ClickHouseBuild},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game.reset();
    TempDir save;
    game = std::make_unique<GameHarness>(save.Path());
    c.done();
    GuideMgr::Instance().SetCurGuideType(c.stored);
    LogCapture log;
    game->Restart();
    Run(3.0);  // the grave steps start with the camera's 1.5 s look at the graves
    EXPECT_EQ(Step(), c.landsOn);
    EXPECT_TRUE(GuideMgr::Instance().IsGuide());
    EXPECT_EQ(log.Count("can no longer be done"), 1) << log.Dump();
    // The pointer is on something to tap.
    EXPECT_TRUE(Guide()->PointerShown());
    game.reset();
  }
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
