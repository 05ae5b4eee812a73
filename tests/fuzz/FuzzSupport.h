#pragma once

#include "engine/base/Log.h"

namespace reaper::fuzz {

// Log lines are part of what is fuzzed (they are built), but writing each to
// the console would slow a run a hundredfold.
inline void QuietLog() {
  static const bool once = [] {
    Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)once;
}

}  // namespace reaper::fuzz
