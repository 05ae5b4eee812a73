#include <gtest/gtest.h>

#include "engine/base/SmoothDamp.h"

namespace reaper {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(SmoothDampTest, ReachesAStillTargetWithoutOvershoot) {
  float x = 0.0f, v = 0.0f;
  float previous = x;
  for (int i = 0; i < 600; ++i) {
    x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, kDt);
    EXPECT_LE(x, 10.0f);
    EXPECT_GE(x, previous);  // never turns back
    previous = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_NEAR(v, 0.0f, 1e-2f);
  // And back down, from above the target.
  for (int i = 0; i < 600; ++i) {
    x = Mathf::SmoothDamp(x, -5.0f, v, 0.3f, kDt);
    EXPECT_GE(x, -5.0f);
    EXPECT_LE(x, previous);
    previous = x;
  }
  EXPECT_NEAR(x, -5.0f, 1e-3f);
}

TEST(SmoothDampTest, SmoothTimeSetsThePace) {
  // A critically damped spring covers about 59% of the way after one smooth time.
  float fast = 0.0f, fastV = 0.0f, slow = 0.0f, slowV = 0.0f;
  for (int i = 0; i < 30; ++i) {
    fast = Mathf::SmoothDamp(fast, 1.0f, fastV, 0.5f, kDt);
    slow = Mathf::SmoothDamp(slow, 1.0f, slowV, 2.0f, kDt);
  }
  EXPECT_NEAR(fast, 0.59f, 0.03f);
  EXPECT_LT(slow, 0.2f);
}

TEST(SmoothDampTest, MaxSpeedLimitsTheStep) {
  float x = 0.0f, v = 0.0f;
  for (int i = 0; i < 60; ++i) x = Mathf::SmoothDamp(x, 1000.0f, v, 0.1f, 5.0f, kDt);
  // One second at 5 units per second, give or take the spring's start.
  EXPECT_LE(x, 5.01f);
  EXPECT_GT(x, 4.0f);
}

TEST(SmoothDampTest, NegativeMaxSpeedStandsStillInsteadOfBackingAway) {
  float x = 0.0f, v = 0.0f;
  Vec3 p{}, pv{};
  for (int i = 0; i < 10; ++i) {
    x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, -1.0f, kDt);
    p = Mathf::SmoothDamp(p, Vec3{10, 0, 0}, pv, 0.3f, -1.0f, kDt);
  }
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
}

TEST(SmoothDampTest, ZeroDeltaChangesNothing) {
  float v = 3.0f;
  EXPECT_FLOAT_EQ(Mathf::SmoothDamp(2.0f, 10.0f, v, 0.3f, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(v, 3.0f);
}

TEST(SmoothDampTest, VectorFollowsTheStraightLineAndStops) {
  Vec3 p{0, 0, 0}, v{};
  const Vec3 target{3, -4, 12};
  for (int i = 0; i < 600; ++i) {
    p = Mathf::SmoothDamp(p, target, v, 0.25f, kDt);
    // On the segment from the start to the target at every step.
    const Vec3 cross = Vec3::Cross(p, target);
    EXPECT_NEAR(cross.Magnitude(), 0.0f, 1e-3f);
    EXPECT_LE(p.Magnitude(), target.Magnitude() + 1e-4f);
  }
  EXPECT_NEAR(Vec3::Distance(p, target), 0.0f, 1e-3f);
}

TEST(SmoothDampTest, VectorMaxSpeedBoundsTheLengthNotEachAxis) {
  Vec3 p{}, v{};
  for (int i = 0; i < 60; ++i) p = Mathf::SmoothDamp(p, {1000, 1000, 0}, v, 0.1f, 2.0f, kDt);
  EXPECT_LE(p.Magnitude(), 2.01f);
  EXPECT_NEAR(p.x, p.y, 1e-3f);
}

}  // namespace
}  // namespace reaper
