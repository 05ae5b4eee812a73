#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/base/Log.h"
#include "engine/run/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/store/PrefStore.h"
#include "game/GameBoot.h"
#include "game/core/Singleton.h"
#include "game/play/AutoPlayer.h"
#include "game/play/StateHash.h"
#include "game/play/TapTargets.h"

namespace reaper {
namespace {

// The game after start-up and `seconds` of autoplay, for the figures below.
class PlayedGame {
 public:
  explicit PlayedGame(double seconds) {
    Log::SetConsoleEnabled(false);
    Resources::SetRoot(REAPER_ASSETS_DIR);
    PrefStore::Current().OpenInMemory();
    BootGame(engine);
    AutoPlayer player(1, 0.0);
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
      engine.Step();
      player.AfterFrame(engine, (i + 1) / 60.0);
    }
  }
  ~PlayedGame() {
    engine.Quit();
    SingletonRegistry::DestroyAllForTests();
    Log::SetConsoleEnabled(true);
  }
  Engine engine;
};

// The state hash the log prints once a game second.
void BM_StateHash(benchmark::State& state) {
  PlayedGame game(60.0);
  AllocationCounter allocations;
  for (auto _ : state) benchmark::DoNotOptimize(StateHash::OfGame(game.engine.GetScene()));
  state.counters["allocs/op"] = allocations.PerIteration(state);
}
BENCHMARK(BM_StateHash);

// What one decision of the autoplay looks at: every tappable button and
// world target on screen.
void BM_FindTapTargets(benchmark::State& state) {
  PlayedGame game(60.0);
  std::size_t found = 0;
  for (auto _ : state) {
    found =
        TapTargets::Buttons(game.engine.GetScene()).size() + TapTargets::WorldTargets(game.engine.GetScene()).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["targets"] = static_cast<double>(found);
}
BENCHMARK(BM_FindTapTargets);

}  // namespace
}  // namespace reaper
