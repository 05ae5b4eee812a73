// Resident memory of the late game drawn offscreen, at 60 s and at 600 s of
// game time: drawing must not grow the process (the driver once held every
// queued frame's commands and buffers, 0.5 MB more each second). The same
// graveyard as LookBench, one frame presented per step as the game does.
// Ten minutes of game time: run it on its own, not with every benchmark.
//   build/release/bench/reaper-bench --benchmark_filter=BM_LateGameDrawingMemory
#include <benchmark/benchmark.h>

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
  double at60 = 0.0, at600 = 0.0;
  for (auto _ : state) {
    for (int second = 1; second <= 600; ++second) {
      for (int i = 0; i < kStepsPerSecond; ++i) {
        game.Step();
        backend->Present();
      }
      if (second == 60) at60 = ResidentMegabytes();
    }
    at600 = ResidentMegabytes();
  }
  state.counters["rss MB at 60 s"] = at60;
  state.counters["rss MB at 600 s"] = at600;
  state.counters["growth %"] = at60 > 0.0 ? (at600 - at60) / at60 * 100.0 : 0.0;
  backend.reset();  // the renderer leaves the engine before the game goes
}
BENCHMARK(BM_LateGameDrawingMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace reaper
