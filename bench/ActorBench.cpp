// One frame of the late game with the graveyard at its fullest (the staged
// crowd of tests/support/game/LateGameCrowd.h), stepping whole frames of the
// real game headless. Argument 0 holds the queues still, so the crowd keeps
// its size; 1 lets the graves work as in play (a head enters every 2 s, gold
// is paid and the HUD rewritten), so the crowd thins from about 56 to about
// 41 ghosts over the run while reapers bring new ones.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchSaveDir.h"
#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/actors/PeopleMgr.h"
#include "game/core/ObjectPool.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/LateGameCrowd.h"

namespace reaper {
namespace {

void BM_LateGameFullScene(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const BenchSaveDir dir("actors");
  {
    test::GameHarness game(dir.Path(), "late");
    game.Step();
    test::LateGameCrowd::Stage(state.range(0) ? test::LateGameCrowd::Graves::Working
                                              : test::LateGameCrowd::Graves::Held);
    game.RunSeconds(10);  // warm-up: everyone under way, pools, paths and texts settled

    // Every allocation counts; those of the frames in which the pool made a
    // new object (the crowd reached a size it never had) are also told apart.
    const ObjectPool& pool = ObjectPool::Instance();
    std::uint64_t steadyAllocations = 0;
    int grewPool = 0;
    const AllocationCounter allocations;
    for (auto _ : state) {
      const std::uint64_t made = pool.MadeCount();
      const std::uint64_t before = AllocationCounter::Total();
      game.Step();
      if (pool.MadeCount() == made)
        steadyAllocations += AllocationCounter::Total() - before;
      else
        ++grewPool;
    }
    state.counters["allocs/frame"] = allocations.PerIteration(state);
    state.counters["steady allocs"] = static_cast<double>(steadyAllocations);
    state.counters["pool-growth frames"] = grewPool;
    if (const TweenManager* tweens = TweenManager::Current())
      state.counters["tween slots"] = static_cast<double>(tweens->PoolSize());
    state.counters["people"] = static_cast<double>(PeopleMgr::Instance().PeopleList().size());
    state.counters["ghosts"] = static_cast<double>(PeopleMgr::Instance().GhostList().size());
  }
}
// 600 frames are ten seconds of play: long enough to average kills, walks and
// queue moves, short enough that the staged crowd is still there at the end.
BENCHMARK(BM_LateGameFullScene)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace reaper
