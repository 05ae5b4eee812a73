#pragma once

#include <algorithm>

#include "engine/run/Engine.h"

namespace reaper {

// How many fixed steps of Engine::kFixedStep a frame of real time runs: as
// many as the time since the last frame demands, so that the game's clocks
// (boosts, advertisements, build timers) keep wall-clock time at any frame
// rate down to 1 / kMostPerFrame frames a second. A frame later than that (a
// stall, a debugger) adds only kMostPerFrame; the part of a step left over is
// carried to the next frame, so a display faster than the step runs a step on
// some frames and none on others.
class FramePacer {
 public:
  static constexpr double kMostPerFrame = 0.25;  // seconds of game time

  int Steps(double realSeconds) {
    if (!(realSeconds > 0.0)) return 0;  // a clock that went back (or NaN) adds nothing
    owed_ += std::min(realSeconds, kMostPerFrame);
    // A little slack, so that frames a hair shorter than a step (a 60 Hz
    // display's jitter) still run one step each, not none and then two.
    const int steps = static_cast<int>((owed_ + kSlack) / kStep);
    owed_ -= steps * kStep;
    return steps;
  }
  // Time that passed while no frames came (a hidden tab) is not owed.
  void Restart() { owed_ = 0.0; }

 private:
  static constexpr double kStep = Engine::kFixedStep;
  static constexpr double kSlack = 0.002;
  double owed_ = 0.0;
};

}  // namespace reaper
