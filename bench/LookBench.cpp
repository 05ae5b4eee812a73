// The late game drawn offscreen at the phone's 750 x 1334 pixels, as a player
// sees it: the real game on the "late" store (ten graves up to mausoleums,
// five houses, the HUD) with the crowd at its fullest staged as in
// ActorBench (50 people, 5 reapers with 4 ghosts each, 40 ghosts queueing).
// Each pass is a whole frame (game step, drawing, glFinish so the software
// rasteriser's work is inside the time). The frame budget is 16.7 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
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

PeopleProxy* WalkOut(Vec3 at) {
  GameObject* door = GameObject::Create("BenchDoor");
  door->GetTransform().SetPosition(at);
  Send::SendMsg(SendType::CreatePeople,
                {MsgValue(&door->GetTransform()), MsgValue(&door->GetTransform()), MsgValue(at.x > 0)});
  return PeopleMgr::Instance().PeopleList().back();
}

GhostProxy* Ghost(Vec3 at, DeathProxy* reaper) {
  PeopleProxy* body = WalkOut(at);
  GhostProxy* ghost = PeopleMgr::Instance().MakeGhost(*body, reaper);
  ObjectPool::Instance().Recycle(&body->GetGameObject(), true);
  return ghost;
}

void BM_LateGameFrameOffscreen(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("reaper-bench-look-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    test::GameHarness game(dir, "late");
    BackendOptions options;
    options.kind = BackendKind::Offscreen;
    options.width = 750;
    options.height = 1334;
    std::string error;
    auto backend = CreateOffscreenBackend(options, error);
    if (!backend) {
      state.SkipWithError(("no offscreen rendering: " + error).c_str());
      return;
    }
    backend->Attach(game.GetEngine());
    game.Step();
    for (const auto& grave : WorldMgr::Instance().CurWorld()->graveInfo->InfoList()) grave->productTime = 1e6f;
    const auto& reapers = DeathMgr::Instance().DeathList();
    for (DeathProxy* r : reapers)
      for (int i = 0; i < 4; ++i) Ghost(r->GetTransform().Position(), r);
    for (int i = 0; i < 40; ++i) Ghost({0, 0, 6}, nullptr)->MoveToGrave();
    for (int i = static_cast<int>(PeopleMgr::Instance().PeopleList().size()); i < 50; ++i)
      WalkOut({(i % 2 ? 1.0f : -1.0f) * (2.0f + static_cast<float>(i % 5)), 0, 16.0f + 1.3f * static_cast<float>(i)});
    game.RunSeconds(3);  // everyone under way, every model and glyph uploaded
    glFinish();
    for (auto _ : state) {
      game.Step();
      backend->Present();
      glFinish();
    }
    const RenderStats& s = backend->GetRenderer()->Stats();
    state.counters["meshes"] = s.meshes;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["particles"] = s.particles;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    backend.reset();  // the renderer leaves the engine before the game goes
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LateGameFrameOffscreen)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reaper
