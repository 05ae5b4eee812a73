#include "engine/run/Time.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace reaper {

void Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale)) {
    Log::Warning("time scale " + std::to_string(scale) + " refused; it stays " + std::to_string(timeScale_));
    return;
  }
  timeScale_ = scale < 0.0f ? 0.0f : scale;
}

void Time::BeginFrame(float unscaledDelta) {
  // A frame step that is negative or not a number would run the clocks
  // backwards or poison them; such a frame takes no time.
  if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) unscaledDelta = 0.0f;
  unscaledDeltaTime_ = unscaledDelta;
  deltaTime_ = unscaledDelta * timeScale_;
  unscaledTime_ += unscaledDelta;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::Reset() {
  deltaTime_ = unscaledDeltaTime_ = 0.0f;
  time_ = unscaledTime_ = 0.0;
  timeScale_ = 1.0f;
  frameCount_ = 0;
}

}  // namespace reaper
