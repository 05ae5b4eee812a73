// One frame of the late game with the graveyard at its fullest: 50 people
// wandering, 5 reapers hunting with 4 ghosts each in tow, and 40 ghosts
// queueing at the ten graves (60 ghosts in all). Play alone never holds all
// of them at once, so the benchmark stages them through the game's own
// calls, then steps whole frames of the real game headless.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/base/Log.h"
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

constexpr int kPeople = 50;
constexpr int kFollowersEach = 4;
constexpr int kQueued = 40;

// A person walked out at `at`, for staging only: its body is handed back.
PeopleProxy* Spawn(Vec3 at) {
  GameObject* door = GameObject::Create("BenchDoor");
  door->GetTransform().SetPosition(at);
  Send::SendMsg(SendType::CreatePeople,
                {MsgValue(&door->GetTransform()), MsgValue(&door->GetTransform()), MsgValue(at.x > 0)});
  return PeopleMgr::Instance().PeopleList().back();
}

// A ghost made from a staging body that never died (no corpse is left).
GhostProxy* StageGhost(Vec3 at, DeathProxy* reaper) {
  PeopleProxy* body = Spawn(at);
  GhostProxy* ghost = PeopleMgr::Instance().MakeGhost(*body, reaper);
  ObjectPool::Instance().Recycle(&body->GetGameObject(), true);
  return ghost;
}

void BM_LateGameFullScene(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("reaper-bench-actors-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    test::GameHarness game(dir, "late");
    game.Step();
    // The queues stand still: no grave lets its head in during the run.
    for (const auto& grave : WorldMgr::Instance().CurWorld()->graveInfo->InfoList()) grave->productTime = 1e6f;
    const auto& reapers = DeathMgr::Instance().DeathList();
    for (std::size_t r = 0; r < reapers.size(); ++r)
      for (int i = 0; i < kFollowersEach; ++i) StageGhost(reapers[r]->GetTransform().Position(), reapers[r]);
    for (int i = 0; i < kQueued; ++i) StageGhost({0, 0, 6}, nullptr)->MoveToGrave();
    for (int i = static_cast<int>(PeopleMgr::Instance().PeopleList().size()); i < kPeople; ++i)
      Spawn({(i % 2 ? 1.0f : -1.0f) * (2.0f + static_cast<float>(i % 5)), 0, 16.0f + 1.3f * static_cast<float>(i)});
    game.RunSeconds(5);  // warm-up: everyone under way, pools and paths settled

    const AllocationCounter allocations;
    for (auto _ : state) game.Step();
    state.counters["allocs/frame"] = allocations.PerIteration(state);
    state.counters["people"] = static_cast<double>(PeopleMgr::Instance().PeopleList().size());
    state.counters["ghosts"] = static_cast<double>(PeopleMgr::Instance().GhostList().size());
  }
  std::filesystem::remove_all(dir);
}
// 600 frames are ten seconds of play: long enough to average kills, walks and
// queue moves, short enough that the staged crowd is still there at the end.
BENCHMARK(BM_LateGameFullScene)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace reaper
