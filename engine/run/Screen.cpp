#include "engine/run/Screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace reaper {
namespace {

// One edge: a bad number (negative, not finite) is no inset; a huge one is
// the most an edge may take of its side.
int ClampInset(double inset, int side) {
  if (!std::isfinite(inset) || inset <= 0.0) return 0;
  const double most = std::floor(static_cast<double>(side) * Screen::kMostInsetShare);
  return static_cast<int>(std::min(std::round(inset), most));
}

// Whether the clamp changed an edge by more than its rounding to pixels.
bool Clamps(double inset, int clamped) {
  return !std::isfinite(inset) || std::abs(std::round(inset) - static_cast<double>(clamped)) > 0.0;
}

}  // namespace

void Screen::SetSafeArea(double left, double top, double right, double bottom) {
  const Asked asked{left, top, right, bottom};
  if (asked == asked_) return;
  asked_ = asked;
  safeArea_ = Clamped(asked_);
  if (Clamps(left, safeArea_.left) || Clamps(top, safeArea_.top) || Clamps(right, safeArea_.right) ||
      Clamps(bottom, safeArea_.bottom)) {
    Log::Warning(
        "the screen's safe area came as left " + std::to_string(left) + ", top " + std::to_string(top) + ", right " +
        std::to_string(right) + ", bottom " + std::to_string(bottom) + " pixels on a " + std::to_string(width_) + "x" +
        std::to_string(height_) +
        " screen; an edge below 0 or not a number counts as none, and none takes more than a quarter of its side");
  }
}

Screen::Insets Screen::Clamped(const Asked& asked) {
  return {ClampInset(asked.left, width_), ClampInset(asked.top, height_), ClampInset(asked.right, width_),
          ClampInset(asked.bottom, height_)};
}

}  // namespace reaper
