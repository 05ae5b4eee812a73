// The save point of the late game: one flush of the store a late player has
// (the offscreen frame of the same graveyard is in LookBench, the headless
// one in ActorBench).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchSaveDir.h"
#include "engine/base/Log.h"
#include "engine/store/PrefStore.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/LateGameCrowd.h"

namespace reaper {
namespace {

// The save point of a late game: the store the "late" preset and ten seconds
// of full-graveyard play leave, flushed (write, fsync, backup, rename).
void BM_LateGameStoreFlush(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  BenchSaveDir dir("late-flush");
  test::GameHarness game(dir.Path(), "late");
  test::LateGameCrowd::Stage(test::LateGameCrowd::Graves::Working);
  game.RunSeconds(10);
  PrefStore& store = PrefStore::Current();
  for (auto _ : state) {
    game.Step();  // the gold and the timers move between two save points
    if (!store.Flush()) {
      state.SkipWithError("the flush failed");
      break;
    }
  }
  std::error_code ec;
  state.counters["keys"] = static_cast<double>(store.Size());
  state.counters["file bytes"] = static_cast<double>(std::filesystem::file_size(store.File(), ec));
}
BENCHMARK(BM_LateGameStoreFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace reaper
