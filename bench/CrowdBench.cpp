// The late game with a crowd up to ten times the largest that play holds, to
// show that a frame's cost grows with the crowd in a straight line and where
// drawing stops keeping up. Outside the game's rules: more reapers than
// Hire's top level gives and more people than the houses release, staged
// through the game's own calls as tests/support/game/LateGameCrowd.h stages
// the late-game crowd. Scale s holds 50 s people, 5 s reapers with 4 ghosts
// each in tow and 70 s ghosts queueing at the ten graves (145 s characters;
// 1,450 at s = 10, the queues 70 long). The graves hold their queues, so the
// crowd keeps its size: every person killed becomes a ghost that stays.
//   build/release/bench/reaper-bench --benchmark_filter=BM_Crowd
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

#include "bench/BenchOffscreen.h"
#include "bench/BenchSaveDir.h"
#include "engine/base/Log.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/actors/DeathMgr.h"
#include "game/actors/DeathProxy.h"
#include "game/actors/GhostProxy.h"
#include "game/actors/PeopleMgr.h"
#include "game/actors/PeopleProxy.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "tests/support/game/GameHarness.h"

namespace reaper {
namespace {

struct CrowdSize {
  int people;
  int reapers;
  int followersEach;
  int queued;
  int Characters() const { return people + reapers + reapers * followersEach + queued; }
};

CrowdSize AtScale(int scale) { return {50 * scale, 5 * scale, 4, 70 * scale}; }

// A person walked out at `at`, as a house door sends one out.
PeopleProxy* Spawn(Vec3 at) {
  GameObject* door = GameObject::Create("CrowdDoor");
  door->GetTransform().SetPosition(at);
  Send::SendMsg(SendType::CreatePeople,
                {MsgValue(&door->GetTransform()), MsgValue(&door->GetTransform()), MsgValue(at.x > 0)});
  return PeopleMgr::Instance().PeopleList().back();
}

// A ghost made from a body that never died (no corpse is left).
GhostProxy* StageGhost(Vec3 at, DeathProxy* reaper) {
  PeopleProxy* body = Spawn(at);
  GhostProxy* ghost = PeopleMgr::Instance().MakeGhost(*body, reaper);
  ObjectPool::Instance().Recycle(&body->GetGameObject(), true);
  return ghost;
}

// Stages the crowd on a late game that has stepped its first frame.
void Stage(const CrowdSize& size) {
  for (const auto& grave : WorldMgr::Instance().CurWorld()->graveInfo->InfoList()) grave->productTime = 1e6f;
  DeathMgr& deaths = DeathMgr::Instance();
  // The row the game stands reapers in runs off the ground past about 20 of
  // them: the extra ones stand in a block by the yard instead, where their
  // next path starts.
  for (int i = static_cast<int>(deaths.DeathList().size()); i < size.reapers; ++i)
    if (DeathProxy* d = deaths.CreateDeath())
      d->GetTransform().SetPosition(
          {-3.0f + 1.5f * static_cast<float>(i % 10), 0.0f, 10.0f + 1.5f * static_cast<float>(i / 10)});
  for (DeathProxy* d : deaths.DeathList())
    for (int i = 0; i < size.followersEach; ++i) StageGhost(d->GetTransform().Position(), d);
  for (int i = 0; i < size.queued; ++i) StageGhost({0, 0, 6}, nullptr)->MoveToGrave();
  // Both sides of the street, from z 16 to 82.
  for (int i = static_cast<int>(PeopleMgr::Instance().PeopleList().size()); i < size.people; ++i)
    Spawn({(i % 2 ? 1.0f : -1.0f) * (2.0f + static_cast<float>(i % 5)), 0,
           16.0f + 1.3f * static_cast<float>((i / 2) % 51)});
}

std::size_t CharactersNow() {
  return PeopleMgr::Instance().PeopleList().size() + PeopleMgr::Instance().GhostList().size() +
         DeathMgr::Instance().DeathList().size();
}

void CountCrowd(benchmark::State& state, double charactersSum, double frameMicros) {
  const double frames = static_cast<double>(state.iterations());
  const double characters = frames > 0 ? charactersSum / frames : 0.0;
  state.counters["characters"] = characters;
  state.counters["us/character"] = characters > 0 ? frameMicros / characters : 0.0;
  state.counters["people"] = static_cast<double>(PeopleMgr::Instance().PeopleList().size());
  state.counters["ghosts"] = static_cast<double>(PeopleMgr::Instance().GhostList().size());
  state.counters["reapers"] = static_cast<double>(DeathMgr::Instance().DeathList().size());
}

// Whole frames of the real game headless: five seconds of warm-up (everyone
// under way, the pools at their size), then five seconds timed.
void BM_CrowdHeadless(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const BenchSaveDir dir("crowd");
  {
    test::GameHarness game(dir.Path(), "late");
    game.Step();
    const CrowdSize size = AtScale(static_cast<int>(state.range(0)));
    Stage(size);
    state.counters["staged"] = size.Characters();
    game.RunSeconds(5);
    double charactersSum = 0.0;
    std::chrono::nanoseconds stepped{0};
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      game.Step();
      stepped += std::chrono::steady_clock::now() - t0;
      charactersSum += static_cast<double>(CharactersNow());
    }
    const double frameMicros =
        state.iterations() ? std::chrono::duration<double, std::micro>(stepped).count() / state.iterations() : 0.0;
    CountCrowd(state, charactersSum, frameMicros);
  }
}
BENCHMARK(BM_CrowdHeadless)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The same crowds drawn offscreen at the phone's 750 x 1334 pixels, each pass
// a whole frame (game step, drawing, glFinish), after three undrawn seconds.
// A frame within 16.7 ms keeps up with the screen.
void BM_CrowdFrameOffscreen(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const BenchSaveDir dir("crowd-look");
  {
    test::GameHarness game(dir.Path(), "late");
    auto backend = MakePhoneOffscreen(state);
    if (!backend) return;
    backend->Attach(game.GetEngine());
    game.Step();
    const CrowdSize size = AtScale(static_cast<int>(state.range(0)));
    Stage(size);
    state.counters["staged"] = size.Characters();
    game.RunSeconds(3);
    backend->Present();  // every model and glyph uploaded
    glFinish();
    double charactersSum = 0.0;
    std::chrono::nanoseconds drawn{0};
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      game.Step();
      backend->Present();
      glFinish();
      drawn += std::chrono::steady_clock::now() - t0;
      charactersSum += static_cast<double>(CharactersNow());
    }
    const double frameMicros =
        state.iterations() ? std::chrono::duration<double, std::micro>(drawn).count() / state.iterations() : 0.0;
    CountCrowd(state, charactersSum, frameMicros);
    state.counters["drawCalls"] = backend->GetRenderer()->Stats().drawCalls;
    backend.reset();  // the renderer leaves the engine before the game goes
  }
}
BENCHMARK(BM_CrowdFrameOffscreen)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reaper
