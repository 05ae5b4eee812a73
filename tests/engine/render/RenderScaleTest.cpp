// The world's render scale fed made-up frame times: a simulated machine whose
// frame costs `full` seconds at scale 1 and follows the shaded pixels
// (full * scale^2), optionally held to a display's vertical blank (`floor`).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/RenderScale.h"

namespace reaper {
namespace {

constexpr float kVsync = 1.0f / 60.0f;

struct Phase {
  float seconds;  // of simulated frames
  float full;     // frame cost at scale 1
  float floor;    // a frame is shown no sooner than this (0: no display wait)
};

struct Case {
  std::string name;
  WorldQuality quality;
  std::vector<Phase> phases;
  float finalScale;
  float lowestSeen;         // the lowest scale any frame of the last phase was drawn at
  int maxChangesLastPhase;  // changes of scale during the last phase
};

struct Outcome {
  float finalScale;
  float lowestSeen;
  int changesLastPhase;
  bool inBounds;
};

Outcome Simulate(const Case& c) {
  RenderScale scale;
  scale.SetQuality(c.quality);
  Outcome out{0.0f, 1.0f, 0, true};
  for (std::size_t p = 0; p < c.phases.size(); ++p) {
    const Phase& phase = c.phases[p];
    const bool last = p + 1 == c.phases.size();
    for (float t = 0.0f; t < phase.seconds;) {
      const float s = scale.Scale();
      const float frame = std::max(phase.full * s * s, phase.floor);
      t += frame;
      const bool changed = scale.AddFrame(frame);
      out.inBounds = out.inBounds && scale.Scale() >= RenderScale::kMin && scale.Scale() <= RenderScale::kMax;
      if (last) {
        out.lowestSeen = std::min(out.lowestSeen, scale.Scale());
        out.changesLastPhase += changed ? 1 : 0;
      }
    }
  }
  out.finalScale = scale.Scale();
  return out;
}

TEST(RenderScaleTest, BoundsAndHysteresisFollowFrameTimes) {
  const std::vector<Case> cases = {
      {"quick frames stay at full resolution", WorldQuality::Auto, {{30, 0.008f, 0}}, 1.0f, 1.0f, 0},
      {"long frames go down to half at once and no lower", WorldQuality::Auto, {{30, 0.2f, 0}}, 0.5f, 0.5f, 1},
      {"45 ms at full: half fits the budget", WorldQuality::Auto, {{2, 0.045f, 0}, {30, 0.045f, 0}}, 0.5f, 0.5f, 0},
      {"a little long: one step and it stays there",
       WorldQuality::Auto,
       {{2, 0.02f, 0}, {60, 0.02f, 0}},
       0.85f,
       0.85f,
       0},
      {"just under the limit for a step down: no change", WorldQuality::Auto, {{60, 0.019f, 0}}, 1.0f, 1.0f, 0},
      {"back up when the load goes", WorldQuality::Auto, {{5, 0.045f, 0}, {10, 0.008f, 0}}, 1.0f, 0.5f, 5},
      {"vertical blank hides the room: tries steps up and climbs back",
       WorldQuality::Auto,
       {{5, 0.045f, kVsync}, {60, 0.006f, kVsync}},
       1.0f,
       0.5f,
       4},
      {"at the edge with a vertical blank: rare tries, not flicker",
       WorldQuality::Auto,
       {{60, 0.02f, kVsync}, {60, 0.02f, kVsync}},
       0.85f,
       0.85f,
       4},
      {"high is fixed however long the frames", WorldQuality::High, {{30, 0.2f, 0}}, 1.0f, 1.0f, 0},
      {"low is fixed however quick the frames", WorldQuality::Low, {{30, 0.004f, 0}}, 0.5f, 0.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = Simulate(c);
    EXPECT_TRUE(out.inBounds);
    EXPECT_FLOAT_EQ(out.finalScale, c.finalScale);
    EXPECT_FLOAT_EQ(out.lowestSeen, c.lowestSeen);
    EXPECT_LE(out.changesLastPhase, c.maxChangesLastPhase);
  }
}

TEST(RenderScaleTest, StallsAndBrokenTimesAreNotDrawingCosts) {
  RenderScale scale;
  scale.SetQuality(WorldQuality::Auto);
  // Quick frames with a load of a second (a hidden page) and nonsense between them.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int i = 0; i < 600; ++i) {
    float frame = 0.008f;
    if (i % 100 == 50) frame = 1.0f;
    if (i % 100 == 60) frame = nan;
    if (i % 100 == 70) frame = -0.5f;
    if (i % 100 == 80) frame = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(scale.AddFrame(frame)) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);
  // A few long frames in a window of quick ones do not step down either.
  for (int w = 0; w < 10; ++w)
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(scale.AddFrame(i < 4 ? 0.05f : 0.008f));
  EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);
}

TEST(RenderScaleTest, ChoosingAutoAgainStartsFromTheFixedScale) {
  RenderScale scale;
  scale.SetQuality(WorldQuality::Low);
  EXPECT_TRUE(scale.ScaledDown());
  scale.SetQuality(WorldQuality::Auto);
  EXPECT_FLOAT_EQ(scale.Scale(), 0.5f);
  // Plenty of room: one step up per half second window, up to full.
  int changes = 0;
  for (int i = 0; i < 2000; ++i) changes += scale.AddFrame(0.004f) ? 1 : 0;
  EXPECT_EQ(changes, static_cast<int>(RenderScale::kSteps.size()) - 1);
  EXPECT_FALSE(scale.ScaledDown());
}

}  // namespace
}  // namespace reaper
