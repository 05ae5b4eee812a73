#include <gtest/gtest.h>

#include <memory>

#include "DoorSensor.h"
#include "EngineTestWorld.h"
#include "OffscreenFixture.h"
#include "PointWalker.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"

namespace reaper::test {
namespace {

// The engine test world drawn offscreen while it runs: the door seen shut,
// then swung open, then the burst over the blue agent's last point. Checked
// by colour at known points (the leaf and the ground are unlit, the burst's
// quads are plain), not against a picture.
class EngineTestWorldFrame : public OffscreenFixture {
 protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    world = std::make_unique<EngineTestWorld>(*engine);
    ASSERT_EQ(world->Error(), "");
  }
  void TearDown() override {
    world.reset();
    OffscreenFixture::TearDown();
  }

  // Steps frames until `done` holds (at most `limit`), then reads the frame back.
  template <class Done>
  void FramesUntil(Done done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) {
      engine->Step();
      backend->Present();
    }
    ASSERT_TRUE(done()) << "not reached in " << limit << " frames";
    Frames(0);
  }

  Vec2 ScreenOf(Vec3 world) const {
    const Vec3 s = Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Rgb AtWorld(Vec3 world) const {
    const Vec2 s = ScreenOf(world);
    return At(s.x, s.y);
  }
  // Pixels within `half` pixels of a screen point that pass `test`; the whole frame when `half` < 0.
  template <class Test>
  int CountNear(Vec2 centre, int half, Test test) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (half >= 0 &&
            (std::abs(x - static_cast<int>(centre.x)) > half || std::abs(y - static_cast<int>(centre.y)) > half))
          continue;
        if (test(At(static_cast<float>(x), static_cast<float>(y)))) ++n;
      }
    return n;
  }

  std::unique_ptr<EngineTestWorld> world;
};

TEST_F(EngineTestWorldFrame, DoorSwingsOpenAndTheBurstShowsOverTheArrival) {
  const auto cyan = [](Rgb c) { return Near(c, 26, 255, 255, 3); };
  // A point of the shut leaf's face in the doorway, and a point of the side the open leaf turns to the camera.
  const Vec3 doorway{0.3f, 1.3f, 1.9f};
  const Vec3 swungSide{-0.9f, 1.3f, 1.2f};

  Frames(1);
  EXPECT_COLOR(AtWorld(doorway), 204, 51, 26, 3);
  EXPECT_COLOR(AtWorld({4, 0, -3}), 64, 140, 51, 3);  // the unlit ground in front of the wall
  EXPECT_EQ(CountNear({}, -1, cyan), 0);

  // One agent has gone through, the other is still in the doorway: the door stands open.
  FramesUntil([&] { return world->sensor->MostInside() == 2 && world->sensor->Inside() == 1; });
  ASSERT_TRUE(world->door->IsInState("Open"));
  ASSERT_GE(world->door->NormalizedTime(), 1.0f);
  EXPECT_COLOR(AtWorld(doorway), 64, 140, 51, 3);  // the ground beyond, through the open doorway
  EXPECT_COLOR(AtWorld(swungSide), 204, 51, 26, 3);
  EXPECT_EQ(CountNear({}, -1, cyan), 0) << "no burst before the arrival";

  // A few frames after the blue agent's last arrival, the burst's quads around its origin.
  FramesUntil([&] { return world->blue->Finished(); });
  Frames(5);
  ASSERT_TRUE(world->burst->IsAlive());
  const Vec2 origin = ScreenOf(world->burst->GetTransform().Position());
  const int near = CountNear(origin, 30, cyan);
  EXPECT_GT(near, 60);
  EXPECT_EQ(CountNear({}, -1, cyan), near) << "every burst pixel is near its origin";
}

}  // namespace
}  // namespace reaper::test
