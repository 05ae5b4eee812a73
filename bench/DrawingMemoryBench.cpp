// Resident memory of the late game drawn offscreen, early and late in a run
// (arguments: the two moments, in seconds of game time): drawing must not
// grow the process (the driver once held every queued frame's commands and
// buffers, 0.5 MB more each second). The same graveyard as LookBench, one
// frame presented per step as the game does. /60/600 is ten minutes of game
// time drawn (half an hour under llvmpipe on one loaded machine): run it on
// its own, not with every benchmark; /10/60 is the short one scripts/bench
// runs by default.
//   build/release/bench/reaper-bench --benchmark_filter=BM_LateGameDrawingMemory/60/600
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "bench/BenchOffscreen.h"
#include "bench/BenchSaveDir.h"
#include "engine/base/Log.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/LateGameCrowd.h"

namespace reaper {
namespace {

// VmRSS of this process in megabytes (0 when /proc cannot say).
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

void BM_LateGameDrawingMemory(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const BenchSaveDir dir("drawing-memory");
  test::GameHarness game(dir.Path(), "late");
  auto backend = MakePhoneOffscreen(state);
  if (!backend) return;
  backend->Attach(game.GetEngine());
  game.Step();
  test::LateGameCrowd::Stage(test::LateGameCrowd::Graves::Working);
  constexpr int kStepsPerSecond = 60;
  const auto early = state.range(0), late = state.range(1);
  double atEarly = 0.0, atLate = 0.0;
  for (auto _ : state) {
    for (std::int64_t second = 1; second <= late; ++second) {
      for (int i = 0; i < kStepsPerSecond; ++i) {
        game.Step();
        backend->Present();
      }
      if (second == early) atEarly = ResidentMegabytes();
    }
    atLate = ResidentMegabytes();
  }
  state.counters["rss MB early"] = atEarly;
  state.counters["rss MB late"] = atLate;
  state.counters["growth %"] = atEarly > 0.0 ? (atLate - atEarly) / atEarly * 100.0 : 0.0;
  backend.reset();  // the renderer leaves the engine before the game goes
}
BENCHMARK(BM_LateGameDrawingMemory)->Args({10, 60})->Args({60, 600})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace reaper
