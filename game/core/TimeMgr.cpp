#include "game/core/TimeMgr.h"

#include <cmath>

#include "engine/base/WallClock.h"

namespace reaper {

std::int64_t TimeMgr::GetTimeStamp(bool bflag) {
  const double micros = static_cast<double>(WallClock::Now());
  const double total = bflag ? micros / 1e6 : micros / 1e3;
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<std::int64_t>(std::nearbyint(total));
}

}  // namespace reaper
