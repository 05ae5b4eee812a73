#pragma once

#include <cstdint>

#include "game/core/Singleton.h"

namespace reaper {

// Wall-clock stamps, read from the injectable engine clock.
class TimeMgr : public Singleton<TimeMgr> {
 public:
  // Now minus 1970-01-01 UTC: whole seconds when `bflag` is true, else whole
  // milliseconds, rounded to the nearest integer with halves to even.
  static std::int64_t GetTimeStamp(bool bflag);
};

}  // namespace reaper
