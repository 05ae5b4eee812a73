// The late game drawn offscreen at the phone's 750 x 1334 pixels, as a player
// sees it: the real game on the "late" store (ten graves up to mausoleums,
// five houses, the HUD) with the crowd at its fullest staged as in
// ActorBench (50 people, 5 reapers with 4 ghosts each, 40 ghosts queueing).
// Each pass is a whole frame (game step, drawing, glFinish so the software
// rasteriser's work is inside the time). The frame budget is 16.7 ms. 120
// frames (two seconds of play) keep a run on one core of llvmpipe short.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchOffscreen.h"
#include "bench/BenchSaveDir.h"
#include "engine/base/Log.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Renderer.h"
#include "game/core/ObjectPool.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/LateGameCrowd.h"

namespace reaper {
namespace {

void BM_LateGameFrameOffscreen(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const BenchSaveDir dir("look");
  {
    test::GameHarness game(dir.Path(), "late");
    auto backend = MakePhoneOffscreen(state);
    if (!backend) return;
    backend->Attach(game.GetEngine());
    game.Step();
    test::LateGameCrowd::Stage(test::LateGameCrowd::Graves::Held);
    game.RunSeconds(3);  // everyone under way, every model and glyph uploaded
    glFinish();
    // operator new only (ours and the C++ libraries'): the driver's malloc
    // is not seen. Frames in which the pool made an object are told apart.
    const ObjectPool& pool = ObjectPool::Instance();
    std::uint64_t steadyAllocations = 0;
    const AllocationCounter allocations;
    for (auto _ : state) {
      const std::uint64_t made = pool.MadeCount();
      const std::uint64_t before = AllocationCounter::Total();
      game.Step();
      backend->Present();
      glFinish();
      if (pool.MadeCount() == made) steadyAllocations += AllocationCounter::Total() - before;
    }
    state.counters["allocs/frame"] = allocations.PerIteration(state);
    state.counters["steady allocs"] = static_cast<double>(steadyAllocations);
    const RenderStats& s = backend->GetRenderer()->Stats();
    state.counters["meshes"] = s.meshes;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["particles"] = s.particles;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    backend.reset();  // the renderer leaves the engine before the game goes
  }
}
BENCHMARK(BM_LateGameFrameOffscreen)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reaper
