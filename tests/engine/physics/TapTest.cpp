#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/run/Engine.h"
#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"

namespace reaper {
namespace {

class TapCounter : public Component {
  REAPER_COMPONENT(TapCounter)
  int taps = 0;
  void OnTap() override { ++taps; }
};

// Stands in for the UI event system: claims every press that starts in the
// lower quarter of the screen, as a button bar there would.
class FakeUi : public FrameSystem {
 public:
  void Tick(FrameStage) override {
    if (Input::PointerDown() && Input::PointerPosition().y < Screen::Height() * 0.25f) Input::SetPointerOverUi(true);
  }
};

// The camera at the origin looks along +Z at two boxes: "grave" straight
// ahead (screen centre) and "person" up and to the right of it.
class TapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(750, 1334);
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    grave = MakeBox("grave", {0, 0, 10});
    person = MakeBox("person", {3, 3, 10});
  }
  void Install(bool uiFirst) {
    if (uiFirst) engine.AddSystem(FrameStage::Input, &ui);
    physics = std::make_unique<PhysicsWorld>(engine);
    if (!uiFirst) engine.AddSystem(FrameStage::Input, &ui);
  }
  TapCounter* MakeBox(const char* name, Vec3 at) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    return go->AddComponent<TapCounter>();
  }
  Vec2 ScreenOf(TapCounter* target) {
    const Vec3 p = Camera::Main()->WorldToScreenPoint(target->GetTransform().Position());
    return {p.x, p.y};
  }
  // Press at `from`, move through `path` (one frame each), release at `to`.
  void Gesture(Vec2 from, std::initializer_list<Vec2> path, Vec2 to) {
    Input::FeedPointerDown(0, from);
    engine.Step();
    for (Vec2 p : path) {
      Input::FeedPointerMove(0, p);
      engine.Step();
    }
    Input::FeedPointerMove(0, to);
    Input::FeedPointerUp(0, to);
    engine.Step();
    engine.Step();
  }

  Engine engine;
  FakeUi ui;
  std::unique_ptr<PhysicsWorld> physics;
  TapCounter* grave = nullptr;
  TapCounter* person = nullptr;
};

TEST_F(TapTest, PressAndReleaseOverTheSameColliderTaps) {
  Install(false);
  const Vec2 c = ScreenOf(grave);
  EXPECT_NEAR(c.x, 375.0f, 1e-2f);
  Gesture(c, {}, c);
  EXPECT_EQ(grave->taps, 1);
  EXPECT_EQ(person->taps, 0);
  // A small wobble under the threshold is still a tap.
  Gesture(c, {c + Vec2{5, -5}, c + Vec2{10, 0}}, c + Vec2{TapSystem::kDefaultDragThreshold - 1, 0});
  EXPECT_EQ(grave->taps, 2);
  Gesture(ScreenOf(person), {}, ScreenOf(person));
  EXPECT_EQ(person->taps, 1);
  EXPECT_EQ(grave->taps, 2);
}

TEST_F(TapTest, PressReleasedInTheSameGapBetweenFramesStillTaps) {
  Install(false);
  const Vec2 c = ScreenOf(grave);
  Input::FeedPointerDown(0, c);
  Input::FeedPointerUp(0, c);
  engine.Step();
  EXPECT_EQ(grave->taps, 0);  // the release shows on the next frame
  engine.Step();
  EXPECT_EQ(grave->taps, 1);
}

TEST_F(TapTest, DragsAndOtherGesturesAreNoTaps) {
  Install(false);
  const Vec2 c = ScreenOf(grave);
  const float far = TapSystem::kDefaultDragThreshold + 4;
  struct Row {
    const char* what;
    std::function<void()> gesture;
  } rows[] = {
      {"drag that ends away",
       [&] {
         Gesture(c, {c + Vec2{far / 2, 0}}, c + Vec2{far, 0});
       }},
      {"drag that comes back",
       [&] {
         Gesture(c, {c + Vec2{0, far}, c + Vec2{0, far * 2}}, c);
       }},
      {"press on one, release on another", [&] { Gesture(c, {}, ScreenOf(person)); }},
      {"press on nothing, release on the grave",
       [&] {
         Gesture({20, 1300}, {}, c);
       }},
      {"second finger joins (pinch)",
       [&] {
         Input::FeedPointerDown(0, c);
         engine.Step();
         Input::FeedPointerDown(1, c + Vec2{200, 0});
         engine.Step();
         Input::FeedPointerUp(1, c + Vec2{200, 0});
         engine.Step();
         Input::FeedPointerUp(0, c);
         engine.Step();
       }},
      {"canceled press",
       [&] {
         Input::FeedPointerDown(0, c);
         engine.Step();
         Input::FeedCancelAll();
         engine.Step();
         Input::FeedPointerUp(0, c);
         engine.Step();
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.gesture();
    EXPECT_EQ(grave->taps, 0);
    EXPECT_EQ(person->taps, 0);
  }
  Gesture(c, {}, c);  // and the next honest tap still works
  EXPECT_EQ(grave->taps, 1);
}

// Two colliders side by side: a press on the edge of one released on the
// other moves less than a drag, yet it is no tap of either.
TEST_F(TapTest, PressOnOneColliderReleasedOnItsNeighbourWithinTheThresholdTapsNeither) {
  Install(false);
  TapCounter* neighbour = MakeBox("neighbour", {2.05f, 0, 10});
  const auto screen = [](Vec3 world) {
    const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
    return Vec2{p.x, p.y};
  };
  const Vec2 press = screen({0.98f, 0, 9});
  const Vec2 release = screen({1.08f, 0, 9});
  ASSERT_LT((release - press).Magnitude(), TapSystem::kDefaultDragThreshold);
  Gesture(press, {}, release);
  EXPECT_EQ(grave->taps, 0);
  EXPECT_EQ(neighbour->taps, 0);
  Gesture(release, {}, release);  // the neighbour itself is tappable there
  EXPECT_EQ(neighbour->taps, 1);
}

class TapUiOrderTest : public TapTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TapUiOrderTest, PressThatLandsOnUiNeverReachesTheScene) {
  Install(GetParam());
  // A tall grave reaching into the bottom quarter of the screen, under the UI bar.
  grave->GetGameObject().GetComponent<BoxCollider>()->SetSize({2, 30, 2});
  const Vec2 low{375, 100};
  const Vec2 high{375, 700};
  Gesture(low, {}, low);
  EXPECT_EQ(grave->taps, 0);
  EXPECT_FALSE(Input::IsPointerOverUi());  // cleared once the pointer is idle
  Gesture(high, {}, high);
  EXPECT_EQ(grave->taps, 1);
}

INSTANTIATE_TEST_SUITE_P(UiBeforeAndAfterTaps, TapUiOrderTest, ::testing::Bool());

TEST_F(TapTest, ColliderThatGoesAwayDuringThePressIsNotTapped) {
  Install(false);
  const Vec2 c = ScreenOf(grave);
  Input::FeedPointerDown(0, c);
  engine.Step();
  EXPECT_EQ(physics->Taps().Pressed(), grave->GetGameObject().GetComponent<Collider>());
  grave->GetGameObject().SetActive(false);
  grave->GetGameObject().SetActive(true);
  Input::FeedPointerUp(0, c);
  engine.Step();
  EXPECT_EQ(grave->taps, 0);
}

TEST_F(TapTest, DisabledComponentsAndMissingCameraGetNothing) {
  Install(false);
  const Vec2 c = ScreenOf(grave);
  grave->SetEnabled(false);
  Gesture(c, {}, c);
  EXPECT_EQ(grave->taps, 0);
  grave->SetEnabled(true);
  Camera::Main()->SetEnabled(false);
  Gesture(c, {}, c);
  EXPECT_EQ(grave->taps, 0);
}

}  // namespace
}  // namespace reaper
