#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/platform/Backend.h"

namespace reaper {

// An offscreen backend at the phone's 750 x 1334 pixels for a benchmark that
// draws, or nullptr with the benchmark skipped and the reason given (no GL
// on this machine).
inline std::unique_ptr<Backend> MakePhoneOffscreen(benchmark::State& state) {
  BackendOptions options;
  options.kind = BackendKind::Offscreen;
  options.width = 750;
  options.height = 1334;
  std::string error;
  auto backend = CreateOffscreenBackend(options, error);
  if (!backend) state.SkipWithError(("no offscreen rendering: " + error).c_str());
  return backend;
}

}  // namespace reaper
