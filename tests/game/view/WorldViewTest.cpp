#include <gtest/gtest.h>

#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorHooks.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/core/Send.h"
#include "game/model/GraveInfo.h"
#include "game/model/GuideMgr.h"
#include "game/model/HouseInfo.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "game/ui/UiHooks.h"
#include "game/view/BuildUI.h"
#include "game/view/GraveItemView.h"
#include "game/view/GraveUI.h"
#include "game/view/GraveView.h"
#include "game/view/HouseItemView.h"
#include "game/view/HouseView.h"
#include "game/view/WorldView.h"
#include "game/view/WorldViewMgr.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/game/BusRecorder.h"
#include "tests/game/view/ViewTestSupport.h"

namespace reaper {
namespace {

bool OnMesh(Vec3 p) {
  NavMeshHit hit;
  return NavMesh::Current() && NavMesh::Current()->SamplePosition(p, 0.3f, hit);
}

GameObject* Child(GameObject* go, const char* path) {
  Transform* t = go ? go->GetTransform().Find(path) : nullptr;
  return t ? &t->GetGameObject() : nullptr;
}

// A new game shows the world with its parts: ten grave points, only the first
// grave (for sale), the build panel at house 0 and the submit point, and the
// actors' hooks answer from it.
TEST(WorldViewTest, NewGameBuildsTheWorldAndAnswersTheActors) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  Scene& scene = game.GetEngine().GetScene();

  GameObject* world = test::FindOne(scene, "World1(Clone)");
  ASSERT_NE(world, nullptr);
  GameObject* points = Child(world, "Grave/PointRoot");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->GetTransform().ChildCount(), 10);
  EXPECT_EQ(test::FindAll(scene, "grave_01(Clone)").size(), 1u);
  EXPECT_TRUE(test::FindAll(scene, "grave_02(Clone)").empty()) << "a locked grave has no object";
  GameObject* buildUI = Child(world, "Build/BuildUI");
  ASSERT_NE(buildUI, nullptr);
  EXPECT_TRUE(buildUI->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(buildUI->GetTransform().LocalPosition().z, 0.0f) << "house 0's panel";

  GameObject* submit = Child(world, "SubmitPoint");
  ASSERT_TRUE(ActorHooks::getSubmitPoint);
  EXPECT_EQ(ActorHooks::getSubmitPoint(), &submit->GetTransform());
  ASSERT_TRUE(ActorHooks::getWaitGrave);
  IGraveSpot* first = ActorHooks::getWaitGrave(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPoint(), &test::FindOne(scene, "grave_01(Clone)")->GetTransform());
  for (int index : {-1, 1, 9, 10}) EXPECT_EQ(ActorHooks::getWaitGrave(index), nullptr) << index;
  // The tutorial starts pointing at the build panel.
  ASSERT_TRUE(UiHooks::getGuidePoint);
  EXPECT_EQ(UiHooks::getGuidePoint(), &buildUI->GetTransform());
  EXPECT_EQ(ActorHooks::getGuidePoint(), &buildUI->GetTransform());
  // Hidden while the tutorial runs.
  EXPECT_FALSE(Child(world, "Bat")->ActiveSelf());
}

// The walkable ground covers every place an agent goes: the street and both
// its sides for all five houses, the way to the submit point, and twelve
// places of every grave's queue.
TEST(WorldViewTest, LateWorldPlacesGravesAndHousePairsOnWalkableGround) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "late");
  Scene& scene = game.GetEngine().GetScene();
  GameObject* world = test::FindOne(scene, "World1(Clone)");
  ASSERT_NE(world, nullptr);
  ASSERT_NE(NavMesh::Current(), nullptr);
  Transform& points = world->GetTransform().Find("Grave/PointRoot")->GetGameObject().GetTransform();

  for (int i = 0; i < 10; ++i) {
    const std::string name = GraveView::GraveName(i) + "(Clone)";
    GameObject* grave = test::FindOne(scene, name);
    ASSERT_NE(grave, nullptr) << name;
    EXPECT_EQ(grave->GetTransform().Parent(), world->GetTransform().Find("Grave/GraveRoot")) << name;
    EXPECT_EQ(grave->GetTransform().Position(), points.GetChild(i)->Position()) << name;
    IGraveSpot* spot = ActorHooks::getWaitGrave(i);
    ASSERT_NE(spot, nullptr) << i;
    const Vec3 head = spot->GetWaitPoint()->Position();
    for (int place = 0; place < 12; ++place)
      EXPECT_TRUE(OnMesh(head - Vec3{0, 0, 1.25f * place})) << name << " queue place " << place;
    EXPECT_TRUE(OnMesh(spot->GetIntoPoint()->Position())) << name;
  }
  EXPECT_TRUE(OnMesh(ActorHooks::getSubmitPoint()->Position()));

  Transform* buildRoot = world->GetTransform().Find("Build/BuildRoot");
  ASSERT_NE(buildRoot, nullptr);
  for (int i = 0; i < 5; ++i) {
    const std::string name = HouseView::BuildName(i) + "(Clone)";
    auto pair = test::FindAll(scene, name);
    ASSERT_EQ(pair.size(), 2u) << name;
    for (GameObject* building : pair) {
      EXPECT_EQ(building->GetTransform().Parent(), buildRoot) << name;
      Transform* out = building->GetTransform().Find("OutPoint");
      ASSERT_NE(out, nullptr) << name;
      EXPECT_TRUE(OnMesh(out->Position())) << name << " lets people out off the walkable ground";
      EXPECT_LE(std::abs(out->Position().x), 6.5f) << name << " lets people out beyond the street's sides";
    }
    // Left building on the -x side, right one on the +x side, both at house i's place.
    EXPECT_LT(pair[0]->GetTransform().Position().x, 0.0f) << name;
    EXPECT_GT(pair[1]->GetTransform().Position().x, 0.0f) << name;
    EXPECT_FLOAT_EQ(pair[0]->GetTransform().Position().z, pair[1]->GetTransform().Position().z) << name;
  }
  for (float z = 14.0f; z <= 84.0f; z += 5.0f)
    for (float x : {-6.5f, -4.5f, -1.5f, 0.0f, 1.5f, 4.5f, 6.5f})
      EXPECT_TRUE(OnMesh({x, 0, z})) << "street at x " << x << " z " << z;
  EXPECT_FALSE(test::FindOne(scene, "BuildUI")->ActiveSelf()) << "every house is built: no build panel";
  EXPECT_TRUE(world->GetTransform().Find("Bat")->GetGameObject().ActiveSelf()) << "the tutorial is over";
}

// Scene assets are data: a grave, a pair of buildings or a build panel that
// lacks the children the views expect is logged with the missing paths, and
// every later event on it is a no-op instead of a crash.
TEST(WorldViewTest, ObjectsWithoutTheirChildrenAreLoggedAndLeftOut) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "loop");
  Scene& scene = game.GetEngine().GetScene();
  WorldInfo& world = *WorldMgr::Instance().CurWorld();
  test::LogCapture log;
  GameObject* bare = scene.CreateGameObject("bare_grave");
  {
    GraveItemView view;
    view.SetData(bare, world.graveInfo->At(2));
    EXPECT_TRUE(log.Contains("bare_grave/WaitPoint")) << log.Dump();
    EXPECT_TRUE(log.Contains("bare_grave/uiUpgradeGrave")) << log.Dump();
    EXPECT_EQ(view.GetWaitPoint(), nullptr);
    view.RefreshUI();
    view.RefreshCount(0.5f);
    view.Upgrade();
    view.ClickUnlock();
    view.DisableGraveUI();
    view.EnableBat();
    EXPECT_EQ(view.GetFirstUnlockBtn(), nullptr);
  }
  log.Clear();
  GameObject* left = scene.CreateGameObject("bare_left");
  GameObject* right = scene.CreateGameObject("bare_right");
  test::BusRecorder bus;
  {
    HouseItemView house;
    house.SetData(left, right, world.houseInfo->InfoList()[3].get());
    EXPECT_TRUE(log.Contains("bare_left/CreatePoint")) << log.Dump();
    EXPECT_TRUE(log.Contains("bare_right/OutPoint")) << log.Dump();
    house.CreatePeople();
    EXPECT_EQ(bus.Count(SendType::CreatePeople), 0) << "a release without its points sends no null places";
  }
  log.Clear();
  {
    BuildUI panel;
    panel.SetData(scene.CreateGameObject("bare_panel"));
    EXPECT_TRUE(log.Contains("bare_panel/AddBuild")) << log.Dump();
    panel.SetInfo(world.houseInfo->InfoList()[3].get());
    panel.Click();
    panel.TryUnlock();
    panel.DiableLockUI();
    panel.RefreshWaitTime(12.0f);
    panel.Clear();
  }
  game.Step(30);  // tweens and callbacks on what was left out find nothing
}

// The tutorial's world target for each step: the build panel and its two
// buttons, the first grave, its "Add" target and its panel's unlock button;
// the steps that point at a screen button or at nothing get none.
TEST(WorldViewTest, EachTutorialStepPointsAtItsWorldTarget) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  WorldView& world = *WorldViewMgr::Instance().View();
  GraveItemView& first = *world.graveView->viewList[0];
  auto at = [](Component* c) { return c ? &c->GetTransform() : nullptr; };
  Transform* buildPanel = &world.houseView->buildUIGO->GetTransform();
  Transform* firstGrave = &first.itemGO->GetTransform();
  ASSERT_NE(at(world.houseView->buildUI->btnBuild), nullptr);
  ASSERT_NE(at(first.graveUI->btnUnlock), nullptr);
  const struct {
    GuideType step;
    Transform* target;
  } rows[] = {
      {GuideType::StartGuide, buildPanel},
      {GuideType::ClickHouseUnlock, at(world.houseView->buildUI->btnUnlock)},
      // The house is not ready: the time left, until the complete button shows.
      {GuideType::ClickHouseBuild, at(world.houseView->buildUI->txtTime)},
      {GuideType::LookAtGrave, firstGrave},
      {GuideType::ClickGrave, &first.btnUnlockGrave->GetTransform()},
      {GuideType::ClickUnlockGrave, at(first.graveUI->btnUnlock)},
      {GuideType::ClickUpgrade, nullptr},
      {GuideType::UpgradeHire, nullptr},
      {GuideType::LookAtDeath, nullptr},
      {GuideType::LookAtGhost, firstGrave},
      {GuideType::LookAtGround, nullptr},
      {GuideType::ClickPeople, nullptr},
      {GuideType::FinishGuide, nullptr},
  };
  for (const auto& r : rows) {
    GuideMgr::Instance().SetCurGuideType(r.step);
    EXPECT_EQ(UiHooks::getGuidePoint(), r.target) << "step " << static_cast<int>(r.step);
  }
}

}  // namespace
}  // namespace reaper
