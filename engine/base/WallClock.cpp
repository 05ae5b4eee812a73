/*
 * Answers each time request from the injected clock when one is set, otherwise from the system
 * clock.
 */
#include "engine/base/WallClock.h"

#include <chrono>

namespace reaper {
namespace {
const WallClock* g_injected = nullptr;
}

std::int64_t SystemWallClock::NowMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t WallClock::Now() {
  if (g_injected) return g_injected->NowMicros();
  // Built on the first call that finds no injected clock.
  static const SystemWallClock system;
  return system.NowMicros();
}

void WallClock::Inject(const WallClock* clock) { g_injected = clock; }

}  // namespace reaper
