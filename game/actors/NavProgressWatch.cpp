/*
 * Counts the seconds since the closest distance last shrank by more than 0.25: after 10, reaching
 * 9.8 is no progress.
 */
#include "game/actors/NavProgressWatch.h"

namespace reaper {

bool NavProgressWatch::Tick(float deltaTime, float distance) {
  if (best_ < 0.0f || distance < best_ - kProgress) {
    best_ = distance;
    stalled_ = 0.0f;
    return false;
  }
  stalled_ += deltaTime;
  if (stalled_ < kPatience) return false;
  Restart();
  return true;
}

}  // namespace reaper
