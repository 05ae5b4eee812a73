// The late game as a phone would draw it, and its save point: one offscreen
// frame of the staged full graveyard at 750 x 1334 (the software rasteriser's
// work included), and one flush of the store a late player has.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Renderer.h"
#include "engine/store/PrefStore.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/LateGameCrowd.h"

namespace reaper {
namespace {

// A save folder of the benchmark's own, removed afterwards.
class LateSaveDir {
 public:
  explicit LateSaveDir(const char* what)
      : path_(std::filesystem::temp_directory_path() /
              ("reaper-bench-" + std::string(what) + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~LateSaveDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Engine step, present and glFinish, so the rasteriser's work is inside the
// measured time; no multisampling, as offscreen pictures are drawn.
void BM_LateGameOffscreenFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  BackendOptions options;
  options.kind = BackendKind::Offscreen;
  options.width = 750;
  options.height = 1334;
  std::string error;
  std::unique_ptr<Backend> backend = CreateOffscreenBackend(options, error);
  if (!backend) {
    state.SkipWithError(("no offscreen rendering: " + error).c_str());
    return;
  }
  LateSaveDir dir("late-offscreen");
  {
    test::GameHarness game(dir.Path(), "late");
    backend->Attach(game.GetEngine());
    game.Step();
    test::LateGameCrowd::Stage(test::LateGameCrowd::Graves::Working);
    game.RunSeconds(10);  // also bakes every glyph and uploads every mesh once
    glFinish();
    const AllocationCounter allocations;
    for (auto _ : state) {
      game.Step();
      backend->Present();
      glFinish();
    }
    state.counters["allocs/frame"] = allocations.PerIteration(state);
    const RenderStats& s = backend->GetRenderer()->Stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The renderer leaves the engine before the engine goes.
    backend->GetRenderer()->Detach();
  }
}
// 120 frames are two seconds of play, long enough for a steady median.
BENCHMARK(BM_LateGameOffscreenFrame)->Iterations(120)->Unit(benchmark::kMillisecond);

// The save point of a late game: the store the "late" preset and ten seconds
// of full-graveyard play leave, flushed (write, fsync, backup, rename).
void BM_LateGameStoreFlush(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  LateSaveDir dir("late-flush");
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
