// The HUD's own share of a frame in steady play: on a player past the
// tutorial, both timed boosts run (their timers rewrite every frame), the
// flying offer wanders across the screen and a coin burst is in the air.
// BM_HudBusyFrame steps whole headless frames of the real game in that
// state (its allocations are the whole game's, actors included);
// BM_BoostTimerRefresh is the HUD's per-frame timer update alone;
// BM_GuidePointerFrame steps frames during the tutorial step whose pointer
// follows a person every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchSaveDir.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/CurrencyType.h"
#include "game/core/Send.h"
#include "game/model/ADType.h"
#include "game/model/GuideMgr.h"
#include "game/ui/UiHooks.h"
#include "tests/support/game/GameHarness.h"

namespace reaper {
namespace {

void BM_HudBusyFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const BenchSaveDir dir("hud");
  {
    test::GameHarness game(dir.Path(), "loop");
    game.RunSeconds(1);
    Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(ADType::Speed)});
    Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(ADType::DoubleGain)});
    Send::SendMsg(SendType::ShowFlyReward, Send::Empty());
    game.RunSeconds(3);  // the offer is in and wandering
    const AllocationCounter allocations;
    int frame = 0;
    for (auto _ : state) {
      if (frame++ % 120 == 0)
        Send::SendMsg(SendType::ShowFlyCoin, {MsgValue(CurrencyType::Gold), MsgValue(Vec3(0, 0, 0)),
                                              MsgValue(std::int32_t{10}), MsgValue(false)});
      game.Step();
    }
    state.counters["allocs/frame"] = allocations.PerIteration(state);
  }
}
// 1200 frames are twenty seconds: several wandering flights and bursts.
BENCHMARK(BM_HudBusyFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_BoostTimerRefresh(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const BenchSaveDir dir("timer");
  {
    test::GameHarness game(dir.Path(), "loop");
    Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(ADType::Speed)});
    game.Step();
    const AllocationCounter allocations;
    float left = 300.0f;
    for (auto _ : state) {
      left -= 1.0f / 60.0f;
      Send::SendMsg(SendType::RefreshADCount, {MsgValue(ADType::Speed), MsgValue(left)});
    }
    state.counters["allocs/refresh"] = allocations.PerIteration(state);
  }
}
BENCHMARK(BM_BoostTimerRefresh);

void BM_GuidePointerFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const BenchSaveDir dir("guide");
  {
    test::GameHarness game(dir.Path());
    GameObject* person = Scene::Active()->CreateGameObject("person");
    UiHooks::getFirstPeople = [person] { return &person->GetTransform(); };
    GuideMgr::Instance().SetCurGuideType(GuideType::ClickPeople);
    Send::SendMsg(SendType::SetGuide, Send::Empty());
    game.Step();
    const AllocationCounter allocations;
    float x = 0.0f;
    for (auto _ : state) {
      x += 0.01f;
      person->GetTransform().SetPosition(Vec3(x, 0, 0));
      game.Step();
    }
    state.counters["allocs/frame"] = allocations.PerIteration(state);
  }
}
BENCHMARK(BM_GuidePointerFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace reaper
