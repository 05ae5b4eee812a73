#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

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

// A folder of its own under /tmp for a target that must hand a loader a file.
inline std::filesystem::path ScratchFolder(const std::string& target) {
  std::string name = "/tmp/reaper-fuzz-" + target + "-XXXXXX";
  if (!mkdtemp(name.data())) std::abort();
  return name;
}

}  // namespace reaper::fuzz
