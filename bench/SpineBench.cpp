#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/base/Log.h"
#include "engine/run/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/store/PrefStore.h"
#include "game/GameBoot.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace reaper {
namespace {

struct Listener {
  int hits = 0;
  void On(MsgArgs args) { hits += static_cast<int>(args.size()); }
};

// One message with a two-value payload delivered to 8 handlers.
void BM_BusMessageToEightHandlers(benchmark::State& state) {
  Listener listeners[8];
  for (auto& l : listeners) Send::RegisterMsg(SendType::AddGraveWait, &l, &Listener::On);
  int marker = 0;
  AllocationCounter allocations;
  for (auto _ : state) {
    Send::SendMsg(SendType::AddGraveWait, {MsgValue(3), MsgValue(&marker)});
  }
  state.counters["allocs/op"] = allocations.PerIteration(state);
  benchmark::DoNotOptimize(listeners[7].hits);
  for (auto& l : listeners) Send::UnregisterMsg(SendType::AddGraveWait, &l, &Listener::On);
}
BENCHMARK(BM_BusMessageToEightHandlers);

// One headless frame of the game as it stands, after start-up and a few
// seconds of play.
void BM_HeadlessFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);  // the start-up's lines would drown the figures
  Resources::SetRoot(REAPER_ASSETS_DIR);
  PrefStore::Current().OpenInMemory();
  Engine engine;
  BootGame(engine);
  for (int i = 0; i < 300; ++i) engine.Step();
  AllocationCounter allocations;
  for (auto _ : state) engine.Step();
  state.counters["allocs/frame"] = allocations.PerIteration(state);
  // Google Benchmark calls this more than once; each call boots afresh.
  engine.Quit();
  SingletonRegistry::DestroyAllForTests();
  Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
}  // namespace reaper
