#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/run/Engine.h"
#include "engine/run/FramePacer.h"
#include "engine/run/Time.h"

namespace reaper {
namespace {

// Frames of real time as a display delivers them, run through the pacer into
// an engine: the game clock must follow the wall clock at any frame rate the
// pacer covers, a smooth display must step once a frame, and a stall must
// count at most FramePacer::kMostPerFrame.
TEST(FramePacerTest, GameTimeKeepsWallClockTime) {
  struct Case {
    const char* name;
    std::vector<double> pattern;  // frame lengths, repeated until `seconds` of wall time
    double seconds;
    double gameSeconds;  // expected, within one step
    bool oneStepEach;    // every frame runs exactly one step
  };
  const Case cases[] = {
      {"60 Hz with jitter", {0.0160, 0.0173, 0.0167}, 60.0, 60.0, true},
      {"144 Hz", {1.0 / 144.0}, 60.0, 60.0, false},
      {"8 fps", {0.125}, 60.0, 60.0, false},
      {"uneven 5 to 20 fps", {0.05, 0.2, 0.1, 0.15}, 60.0, 60.0, false},
      {"a 3 s stall between 60 Hz frames",
       {1.0 / 60.0, 1.0 / 60.0, 3.0},
       3.0 + 2.0 / 60.0,
       FramePacer::kMostPerFrame + 2.0 / 60.0,
       false},
      {"a clock that goes back or is not a number",
       {1.0 / 60.0, -5.0, std::numeric_limits<double>::quiet_NaN(), 1.0 / 60.0},
       2.0 / 60.0,
       2.0 / 60.0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;  // resets the clocks
    FramePacer pacer;
    double wall = 0.0;
    bool oneStepEach = true;
    for (std::size_t i = 0; wall < c.seconds - 1e-9; ++i) {
      const double frame = c.pattern[i % c.pattern.size()];
      if (frame > 0.0) wall += frame;
      const int steps = pacer.Steps(frame);
      oneStepEach = oneStepEach && steps == 1;
      for (int s = 0; s < steps; ++s) engine.Step(Engine::kFixedStep, s + 1 == steps);
      if (i > 1000000) FAIL() << "the wall clock does not advance";
    }
    EXPECT_NEAR(Time::Now(), c.gameSeconds, Engine::kFixedStep);
    if (c.oneStepEach) {
      EXPECT_TRUE(oneStepEach);
    }
  }
}

TEST(FramePacerTest, TimeBeforeARestartIsNotOwed) {
  FramePacer pacer;
  EXPECT_EQ(pacer.Steps(0.01), 0);  // 10 ms owed, short of a step
  pacer.Restart();
  EXPECT_EQ(pacer.Steps(0.01), 0);  // 10 ms again, not 20
  EXPECT_EQ(pacer.Steps(0.01), 1);
}

}  // namespace
}  // namespace reaper
