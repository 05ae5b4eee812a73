#pragma once

// The graveyard at its fullest, on a game booted from the "late" store: 50
// people wandering, 5 reapers hunting with 4 ghosts each in tow, and 40 ghosts
// queueing at the ten graves (60 ghosts in all). Play alone never holds all
// of them at once, so they are staged through the game's own calls; the
// benchmarks of the late-game frame and the steady-frame allocation test
// share this one staging.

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

namespace reaper::test {

struct LateGameCrowd {
  static constexpr int kPeople = 50;
  static constexpr int kFollowersEach = 4;
  static constexpr int kQueued = 40;

  // Whether the graves take their queue heads in (every 2 s, paying gold and
  // rewriting the HUD, as in play) or hold the queues still so the crowd
  // stays at its size for as long as a run lasts.
  enum class Graves { Working, Held };

  // Stages the crowd on a game that has stepped its first frame.
  static void Stage(Graves graves) {
    if (graves == Graves::Held)
      for (const auto& grave : WorldMgr::Instance().CurWorld()->graveInfo->InfoList()) grave->productTime = 1e6f;
    const auto& reapers = DeathMgr::Instance().DeathList();
    for (std::size_t r = 0; r < reapers.size(); ++r)
      for (int i = 0; i < kFollowersEach; ++i) StageGhost(reapers[r]->GetTransform().Position(), reapers[r]);
    for (int i = 0; i < kQueued; ++i) StageGhost({0, 0, 6}, nullptr)->MoveToGrave();
    for (int i = static_cast<int>(PeopleMgr::Instance().PeopleList().size()); i < kPeople; ++i)
      Spawn({(i % 2 ? 1.0f : -1.0f) * (2.0f + static_cast<float>(i % 5)), 0, 16.0f + 1.3f * static_cast<float>(i)});
  }

 private:
  // A person walked out at `at`, for staging only: its body is handed back.
  static PeopleProxy* Spawn(Vec3 at) {
    GameObject* door = GameObject::Create("StagingDoor");
    door->GetTransform().SetPosition(at);
    Send::SendMsg(SendType::CreatePeople,
                  {MsgValue(&door->GetTransform()), MsgValue(&door->GetTransform()), MsgValue(at.x > 0)});
    return PeopleMgr::Instance().PeopleList().back();
  }

  // A ghost made from a staging body that never died (no corpse is left).
  static GhostProxy* StageGhost(Vec3 at, DeathProxy* reaper) {
    PeopleProxy* body = Spawn(at);
    GhostProxy* ghost = PeopleMgr::Instance().MakeGhost(*body, reaper);
    ObjectPool::Instance().Recycle(&body->GetGameObject(), true);
    return ghost;
  }
};

}  // namespace reaper::test
