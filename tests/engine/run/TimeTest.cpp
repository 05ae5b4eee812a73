/*
 * Runs one frame with good, negative, NaN and infinite time scales and steps, and checks that the
 * clocks stay finite and never run backwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "support/LogCapture.h"

namespace reaper {
namespace {

TEST(TimeTest, BadScalesAndStepsNeverPoisonTheClocks) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float scale;
    float step;
    float expectedScale;  // after SetTimeScale(scale) from 1
    double expectedNow;   // game seconds after one frame of `step`
  };
  // 0.5 * 0.1 gives 0.05 s. A negative scale becomes 0, while a NaN or infinite one is refused and
  // leaves the scale at 1. A bad step adds no time.
  const Case cases[] = {
      {0.5f, 0.1f, 0.5f, 0.05}, {-2.0f, 0.1f, 0.0f, 0.0}, {nan, 0.1f, 1.0f, 0.1}, {inf, 0.1f, 1.0f, 0.1},
      {1.0f, nan, 1.0f, 0.0},   {1.0f, -0.5f, 1.0f, 0.0}, {1.0f, inf, 1.0f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", step " << c.step);
    Engine engine;  // resets the clocks
    test::LogCapture log;
    Time::SetTimeScale(c.scale);
    EXPECT_EQ(Time::TimeScale(), c.expectedScale);
    engine.Step(c.step);
    EXPECT_NEAR(Time::Now(), c.expectedNow, 1e-6);
    EXPECT_TRUE(std::isfinite(Time::Now()) && std::isfinite(Time::UnscaledNow()));
    EXPECT_GE(Time::DeltaTime(), 0.0f);
    // Even a frame whose step was refused is counted.
    EXPECT_EQ(Time::FrameCount(), 1);
    if (!std::isfinite(c.scale)) {
      EXPECT_TRUE(log.Contains("time scale")) << "a refused scale is logged";
    }
  }
}

}  // namespace
}  // namespace reaper
