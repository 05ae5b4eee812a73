// The late game drawn offscreen at the phone's 750 x 1334 pixels, as a player
// sees it: the real game on the "late" store (ten graves up to mausoleums,
// five houses, the HUD) with the crowd at its fullest staged as in
// ActorBench (50 people, 5 reapers with 4 ghosts each, 40 ghosts queueing).
// Each pass is a whole frame (game step, drawing, glFinish so the software
// rasteriser's work is inside the time). The frame budget is 16.7 ms. 120
// frames (two seconds of play) keep a run on one core of llvmpipe short.
// BM_LateGameFrameOffscreen draws as offscreen pictures do (no
// multisampling, the world at full resolution; scripts/bench reports it).
// BM_LateGameFramePlayers takes the multisample count (0, or 4 as the
// window and the browser draw, only while the world is at full resolution)
// and the world's quality: 0 "high" (full
// resolution), 1 "auto" (following the frame time as a player's window
// does; the warm-up lets it settle), 2 "low" (half of each side). The
// counter worldScale is the scale the last frame was drawn at,
// processCpuMs every thread's time per frame (ours and the rasteriser's).
// BM_LateGameFrameParts draws the offscreen frame with the figures' parts
// merged into one call each (merge:1, as the game draws) or one call a part
// (merge:0): the same picture, so the difference is the calls' cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchOffscreen.h"
#include "bench/BenchSaveDir.h"
#include "engine/base/Log.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Renderer.h"
#include "game/core/ObjectPool.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/LateGameCrowd.h"

namespace reaper {
namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void LateGameFrame(benchmark::State& state, int samples, WorldQuality quality, bool mergeParts = true) {
  Log::SetConsoleEnabled(false);
  const BenchSaveDir dir("look");
  {
    test::GameHarness game(dir.Path(), "late");
    auto backend = MakePhoneOffscreen(state);
    if (!backend) return;
    backend->Attach(game.GetEngine());
    Renderer& renderer = *backend->GetRenderer();
    renderer.SetMultisample(samples);
    renderer.SetMultisampleAtFullScaleOnly(true);  // as the window and the browser draw
    renderer.SetMergeParts(mergeParts);
    RenderScale::Choose(quality);
    renderer.SetAdaptiveScale(true);
    game.Step();
    test::LateGameCrowd::Stage(test::LateGameCrowd::Graves::Held);
    game.RunSeconds(3);  // everyone under way, every model and glyph uploaded
    glFinish();
    // operator new only (ours and the C++ libraries'): the driver's malloc
    // is not seen. Frames in which the pool made an object are told apart.
    const ObjectPool& pool = ObjectPool::Instance();
    std::uint64_t steadyAllocations = 0;
    const AllocationCounter allocations;
    const double cpuBefore = ProcessCpuSeconds();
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
    // Every thread's time (ours and the rasteriser's): the frame's cost on
    // cores of its own, which the wall time above only shows on an idle machine.
    state.counters["processCpuMs"] = (ProcessCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(state.iterations());
    const RenderStats& s = backend->GetRenderer()->Stats();
    state.counters["meshes"] = s.meshes;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["mergedModels"] = s.mergedModels;
    state.counters["particles"] = s.particles;
    state.counters["worldScale"] = renderer.WorldScale();
    RenderScale::Choose(WorldQuality::Auto);
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    backend.reset();  // the renderer leaves the engine before the game goes
  }
}

void BM_LateGameFrameOffscreen(benchmark::State& state) { LateGameFrame(state, 0, WorldQuality::High); }
BENCHMARK(BM_LateGameFrameOffscreen)->Iterations(120)->Unit(benchmark::kMillisecond);

void BM_LateGameFramePlayers(benchmark::State& state) {
  const WorldQuality qualities[] = {WorldQuality::High, WorldQuality::Auto, WorldQuality::Low};
  LateGameFrame(state, static_cast<int>(state.range(0)), qualities[state.range(1)]);
}
BENCHMARK(BM_LateGameFramePlayers)
    ->ArgsProduct({{0, 4}, {0, 1, 2}})
    ->ArgNames({"samples", "quality"})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

void BM_LateGameFrameParts(benchmark::State& state) {
  LateGameFrame(state, 0, WorldQuality::High, state.range(0) != 0);
}
BENCHMARK(BM_LateGameFrameParts)->ArgName("merge")->DenseRange(0, 1)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reaper
