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

// A folder of its own under /tmp for a target that must hand a loader a
// file; removed when the fuzzer exits (one folder per process at most).
inline std::filesystem::path ScratchFolder(const std::string& target) {
  static std::string folder;
  folder = "/tmp/reaper-fuzz-" + target + "-XXXXXX";
  if (!mkdtemp(folder.data())) std::abort();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  return folder;
}

}  // namespace reaper::fuzz
