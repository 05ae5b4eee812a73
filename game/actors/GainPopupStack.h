#pragma once

#include <array>
#include <cstddef>

#include "game/core/Singleton.h"

namespace reaper {

// Places each new gain pop-up of a grave clear of that grave's pop-ups still
// in the air: all rise at one steady speed, so a pop-up that starts clear of
// the others stays clear for its whole life, and one that comes too soon
// after another goes on top of it (the stack grows upward). Fixed tables: it
// never allocates.
class GainPopupStack : public Singleton<GainPopupStack> {
 public:
  static constexpr std::size_t kSources = 16;  // graves of a world, with room
  static constexpr std::size_t kPerSource = 8;
  // The lift never passes this many lines; a pop-up lives about a second, so
  // the stack only gets that tall when a grave pays many times a second.
  static constexpr int kMaxLines = 4;

  // The lift (world units, upward) of a pop-up of `source` appearing at game
  // time `now`, `line` high, rising `riseSpeed` units a second for `life`
  // seconds.
  float Lift(const void* source, double now, float line, float riseSpeed, float life);

 private:
  struct Popup {
    double time = -1.0e9;
    float lift = 0.0f;
  };
  struct Source {
    const void* source = nullptr;
    std::array<Popup, kPerSource> popups{};
    std::size_t next = 0;
  };
  std::array<Source, kSources> sources_{};
  std::size_t nextSource_ = 0;
};

}  // namespace reaper
