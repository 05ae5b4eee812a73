#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace reaper {
namespace {

constexpr float kLong = 1.15f;       // a window this far over the budget steps down
constexpr float kFitDown = 0.9f;     // ... to a step predicted to take at most this share of it
constexpr float kRoomUp = 0.85f;     // a step up is measured to fit when predicted at most this
constexpr float kCannotTell = 0.9f;  // frames this close to the budget may be waiting for the display
constexpr std::size_t kLastStep = RenderScale::kSteps.size() - 1;

// The frame time at `to` from the one at `from`: the cost follows the pixels.
float Predict(float seconds, float from, float to) { return seconds * (to / from) * (to / from); }

}  // namespace

RenderScale::RenderScale(float budgetSeconds) : budget_(budgetSeconds) {}

void RenderScale::SetQuality(WorldQuality quality) {
  if (quality == quality_) return;
  quality_ = quality;
  if (quality == WorldQuality::High) step_ = 0;
  if (quality == WorldQuality::Low) step_ = kLastStep;
  sum_ = 0.0f;
  frames_ = 0;
  windowsSinceMove_ = calmWindows_ = 0;
  movedUp_ = false;
  hold_.fill(0);
}

bool RenderScale::AddFrame(float seconds) {
  if (quality_ != WorldQuality::Auto) return false;
  if (!(seconds > 0.0f) || seconds > kStallSeconds) {  // also NaN
    sum_ = 0.0f;
    frames_ = 0;
    return false;
  }
  sum_ += seconds;
  ++frames_;
  if (sum_ < kWindowSeconds) return false;
  const float average = sum_ / static_cast<float>(frames_);
  sum_ = 0.0f;
  frames_ = 0;
  const std::size_t before = step_;
  Judge(average);
  return step_ != before;
}

void RenderScale::Judge(float average) {
  ++windowsSinceMove_;
  const float scale = Scale();
  if (average > budget_ * kLong) {
    calmWindows_ = 0;
    if (step_ == kLastStep) return;
    // Reached by a step up and long at once: that step waits longer next time.
    if (movedUp_ && windowsSinceMove_ <= 2) {
      hold_[step_] = std::min(std::max(kFirstTryWindows, hold_[step_] * 2), kLongestTryWindows);
    }
    std::size_t to = step_ + 1;
    while (to < kLastStep && Predict(average, scale, kSteps[to]) > budget_ * kFitDown) ++to;
    MoveTo(to);
    movedUp_ = false;
    return;
  }
  ++calmWindows_;
  if (step_ == 0) return;
  const std::size_t up = step_ - 1;
  int wait = -1;  // no move up
  if (Predict(average, scale, kSteps[up]) <= budget_ * kRoomUp)
    wait = hold_[up];
  else if (average >= budget_ * kCannotTell)
    wait = std::max(kFirstTryWindows, hold_[up]);
  if (wait >= 0 && calmWindows_ >= std::max(wait, 1)) {
    MoveTo(up);
    movedUp_ = true;
  }
}

void RenderScale::MoveTo(std::size_t step) {
  step_ = std::min(step, kLastStep);
  windowsSinceMove_ = 0;
  calmWindows_ = 0;
}

}  // namespace reaper
