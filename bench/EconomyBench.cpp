#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "engine/scene/Resources.h"
#include "game/core/RefDataMgr.h"
#include "game/core/ToolMgr.h"

namespace reaper {
namespace {

void LoadShippedTables() {
  Resources::SetRoot(REAPER_ASSETS_DIR);
  RefDataMgr::Instance().InitBasic();
}

// One short-form label per call, as every price label does on each GoldChange.
// The argument picks the magnitude: 0 below a thousand, then unit steps.
void BM_ACNum(benchmark::State& state) {
  LoadShippedTables();
  static const double kValues[] = {742.0, 1234.0, 123456.0, 4.56e9, 7.89e15, 1.2345e40, 1.7e308};
  const double value = kValues[state.range(0)];
  AllocationCounter allocations;
  for (auto _ : state) {
    std::string text = ToolMgr::ACNum(value, false, 3);
    benchmark::DoNotOptimize(text);
  }
  state.counters["allocs/op"] = allocations.PerIteration(state);
  state.SetLabel(ToolMgr::ACNum(value, false, 3));
}
BENCHMARK(BM_ACNum)->DenseRange(0, 6);

// A sweep of balances growing by 7% a step, like gold over a long session.
void BM_ACNumSweep(benchmark::State& state) {
  LoadShippedTables();
  double value = 1.0;
  for (auto _ : state) {
    std::string text = ToolMgr::ACNum(value, false, 3);
    benchmark::DoNotOptimize(text);
    value = value < 1e300 ? value * 1.07 : 1.0;
  }
}
BENCHMARK(BM_ACNumSweep);

void BM_GetTimeDesc(benchmark::State& state) {
  float seconds = 0.0f;
  for (auto _ : state) {
    std::string text = ToolMgr::GetTimeDesc(seconds, true);
    benchmark::DoNotOptimize(text);
    seconds = seconds < 7200.0f ? seconds + 1.3f : 0.0f;
  }
}
BENCHMARK(BM_GetTimeDesc);

}  // namespace
}  // namespace reaper
