#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/base/Log.h"
#include "engine/store/PrefStore.h"
#include "game/core/LocalSave.h"

namespace reaper {
namespace {

// A save folder under the system temporary folder, removed afterwards.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "reaper-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// About the size of a real save: 100 keys of each kind with the game's names.
void FillLikeASave(PrefStore& store) {
  for (int i = 0; i < 100; ++i) {
    const std::string index = std::to_string(i);
    store.SetInt("Grave_1_" + index + "_LEVEL", i % 25 + 1);
    store.SetFloat("House_1_" + index + "_UNLOCK_LEFT", static_cast<float>(i) * 7.5f);
    store.SetString("Grave_1_" + index + "_UNLOCK_STATE", i % 3 == 0 ? "WaitLock" : "Unlock");
  }
}

// Gold written as its text on every change, as the gold balance does.
void BM_LocalSaveSetDoubleExistingKey(benchmark::State& state) {
  PrefStore::Current().OpenInMemory();
  FillLikeASave(PrefStore::Current());
  double gold = 123456789012.5;
  LocalSave::SetDouble("Gold", gold);
  const AllocationCounter allocations;
  for (auto _ : state) {
    gold += 1.25;
    LocalSave::SetDouble("Gold", gold);
  }
  state.counters["allocs/op"] = allocations.PerIteration(state);
  PrefStore::Current().OpenInMemory();
}
BENCHMARK(BM_LocalSaveSetDoubleExistingKey);

// A house's build timer, written every frame.
void BM_PrefStoreSetFloatExistingKey(benchmark::State& state) {
  PrefStore store;
  FillLikeASave(store);
  float left = 600.0f;
  const AllocationCounter allocations;
  for (auto _ : state) {
    left -= 1.0f / 60.0f;
    store.SetFloat("House_1_42_UNLOCK_LEFT", left);
  }
  state.counters["allocs/op"] = allocations.PerIteration(state);
}
BENCHMARK(BM_PrefStoreSetFloatExistingKey);

// One save point: a 300-key store flushed to a temporary folder (write,
// fsync, backup link, rename, folder fsync).
void BM_PrefStoreFlush300Keys(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  BenchDir dir;
  PrefStore store;
  (void)store.Open(dir.Path() / "prefs.json");
  FillLikeASave(store);
  int n = 0;
  for (auto _ : state) {
    store.SetInt("Grave_1_0_LEVEL", ++n);
    if (!store.Flush()) {
      state.SkipWithError("the flush failed");
      break;
    }
  }
  std::error_code ec;
  state.counters["file bytes"] = static_cast<double>(std::filesystem::file_size(dir.Path() / "prefs.json", ec));
}
BENCHMARK(BM_PrefStoreFlush300Keys)->Unit(benchmark::kMillisecond);

// The start-up read of the same store, checksum included.
void BM_PrefStoreOpen300Keys(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  BenchDir dir;
  {
    PrefStore store;
    (void)store.Open(dir.Path() / "prefs.json");
    FillLikeASave(store);
    if (!store.Flush()) {
      state.SkipWithError("the flush failed");
      return;
    }
  }
  PrefStore store;
  for (auto _ : state) {
    if (store.Open(dir.Path() / "prefs.json") != PrefStore::OpenResult::Loaded) {
      state.SkipWithError("the file did not load");
      break;
    }
  }
}
BENCHMARK(BM_PrefStoreOpen300Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace reaper
