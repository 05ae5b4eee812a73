// The world as a late player has it: all ten graves working, all five houses
// releasing people, every upgrade at its top. BM_LateWorldFrame steps whole
// headless frames of the real game after the houses have filled the street
// and the reapers are delivering, so each frame carries the world view's
// share (price labels and fills following every ghost's payment, doors,
// pop-ups, the bat at rest) together with everything else. BM_GoldChange-
// Refresh is one payment's fan-out alone: every grave, panel and the build
// panel re-reading its model.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchSaveDir.h"
#include "engine/base/Log.h"
#include "game/actors/PeopleMgr.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "tests/support/game/GameHarness.h"

namespace reaper {
namespace {

void BM_LateWorldFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const BenchSaveDir dir("world");
  {
    test::GameHarness game(dir.Path(), "late");
    // Warm-up: the five houses fill the street (a person each 1.5 s per
    // house), the reapers hunt and deliver, ghosts enter and pay, and the
    // pools have made every object the round needs. Payments come in waves,
    // one per round of deliveries; the timed ten seconds start in one.
    game.RunSeconds(140);
    const double goldBefore = CurrencyMgr::Instance().Gold();
    const AllocationCounter allocations;
    for (auto _ : state) game.Step();
    state.counters["allocs/frame"] = allocations.PerIteration(state);
    state.counters["people"] = static_cast<double>(PeopleMgr::Instance().PeopleList().size());
    state.counters["ghosts"] = static_cast<double>(PeopleMgr::Instance().GhostList().size());
    // Gold paid per second of play in the timed frames: the world was earning.
    state.counters["gold/s"] =
        (CurrencyMgr::Instance().Gold() - goldBefore) / (static_cast<double>(state.iterations()) / 60.0);
  }
}
// 600 frames are ten seconds of play, long enough to average payments in.
BENCHMARK(BM_LateWorldFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_GoldChangeRefresh(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const BenchSaveDir dir("refresh");
  {
    test::GameHarness game(dir.Path(), "late");
    game.Step();
    const AllocationCounter allocations;
    double gold = 1e9;
    for (auto _ : state) {
      gold += 1.0;  // a new balance every time, so every label has something to check
      CurrencyMgr::Instance().SetGold(gold);
    }
    state.counters["allocs/refresh"] = allocations.PerIteration(state);
  }
}
BENCHMARK(BM_GoldChangeRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace reaper
