#include "game/actors/GainPopupStack.h"

#include <cmath>

namespace reaper {

float GainPopupStack::Lift(const void* source, double now, float line, float riseSpeed, float life) {
  Source* s = nullptr;
  for (Source& candidate : sources_)
    if (candidate.source == source) s = &candidate;
  if (!s) {
    s = &sources_[nextSource_];
    nextSource_ = (nextSource_ + 1) % sources_.size();
    *s = Source{};
    s->source = source;
  }
  // The lowest lift, from the base up, that keeps a line's distance from the
  // height every live pop-up of this source has reached.
  float lift = 0.0f;
  for (std::size_t pass = 0; pass <= kPerSource; ++pass) {
    bool moved = false;
    for (const Popup& p : s->popups) {
      const double age = now - p.time;
      if (age < 0.0 || age >= life) continue;
      const float at = p.lift + riseSpeed * static_cast<float>(age);
      if (std::fabs(lift - at) < line) {
        lift = at + line;
        moved = true;
      }
    }
    if (!moved) break;
  }
  if (lift > line * static_cast<float>(kMaxLines)) lift = 0.0f;
  s->popups[s->next] = Popup{now, lift};
  s->next = (s->next + 1) % s->popups.size();
  return lift;
}

}  // namespace reaper
