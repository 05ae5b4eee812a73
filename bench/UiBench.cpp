// Tween stepping, UI picking and window open/close: time per call and heap
// allocations per call in steady state.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/Singleton.h"
#include "game/ui/MainWindow.h"
#include "game/ui/WindowComponents.h"
#include "game/ui/WindowMgr.h"

namespace reaper {
namespace {

// One tween stage with `range(0)` tweens running on as many objects.
void BM_TweenTick(benchmark::State& state) {
  Engine engine;
  TweenManager tweens{&engine};
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Transform& t = GameObject::Create("t")->GetTransform();
    tweens.LocalMove(t, {100, 0, 0}, 1e9f).SetEase(Ease::InOutSine);
  }
  Time::BeginFrame(Engine::kFixedStep);
  tweens.Tick(FrameStage::Tweens);
  AllocationCounter allocs;
  for (auto _ : state) tweens.Tick(FrameStage::Tweens);
  state.counters["allocs/iter"] = allocs.PerIteration(state);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenTick)->Arg(16)->Arg(256)->Arg(4096);

// A short tween made, run to its end and completed, as pop-ups do all the time.
void BM_TweenMakeAndFinish(benchmark::State& state) {
  Engine engine;
  TweenManager tweens{&engine};
  Transform& t = GameObject::Create("t")->GetTransform();
  int done = 0;
  Time::BeginFrame(Engine::kFixedStep);
  tweens.Scale(t, 2.0f, 0.0f).OnComplete([&done] { ++done; });
  tweens.Tick(FrameStage::Tweens);
  AllocationCounter allocs;
  for (auto _ : state) {
    tweens.Scale(t, 2.0f, 0.0f).OnComplete([&done] { ++done; });
    tweens.Tick(FrameStage::Tweens);
  }
  benchmark::DoNotOptimize(done);
  state.counters["allocs/iter"] = allocs.PerIteration(state);
}
BENCHMARK(BM_TweenMakeAndFinish);

// The topmost graphic under a tap on a screen canvas of `range(0)` images.
void BM_PickGraphic(benchmark::State& state) {
  Engine engine;
  GameObject* go = GameObject::Create("canvas");
  go->AddComponent<Canvas>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject* cell = GameObject::Create("cell", &go->GetTransform());
    auto* rt = cell->AddComponent<RectTransform>();
    rt->SetSizeDelta({40, 40});
    rt->SetAnchoredPosition({static_cast<float>(i % 16) * 45.0f - 340.0f, static_cast<float>(i / 16) * 45.0f - 600.0f});
    cell->AddComponent<Image>();
  }
  benchmark::DoNotOptimize(UiEventSystem::PickGraphic({20, 30}));
  AllocationCounter allocs;
  for (auto _ : state) benchmark::DoNotOptimize(UiEventSystem::PickGraphic({20, 30}));
  state.counters["allocs/iter"] = allocs.PerIteration(state);
}
BENCHMARK(BM_PickGraphic)->Arg(16)->Arg(256);

// Opening and closing the (instant) main window once it exists.
void BM_WindowOpenClose(benchmark::State& state) {
  Resources::SetRoot(REAPER_ASSETS_DIR);
  RegisterWindowComponents();
  {
    Engine engine;
    TweenManager tweens{&engine};
    WindowMgr::Instance().OpenWindow<MainWindow>();
    WindowMgr::Instance().CloseWindow<MainWindow>();
    AllocationCounter allocs;
    for (auto _ : state) {
      WindowMgr::Instance().OpenWindow<MainWindow>();
      WindowMgr::Instance().CloseWindow<MainWindow>();
    }
    state.counters["allocs/iter"] = allocs.PerIteration(state);
    SingletonRegistry::DestroyAllForTests();
  }
}
BENCHMARK(BM_WindowOpenClose);

}  // namespace
}  // namespace reaper
