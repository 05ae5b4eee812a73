/*
 * Sets up a booted game in which the actors can walk, deliver and queue without the real scenery.
 * The constructor first writes a save from an ActorSetup, boots the harness on that folder, then
 * lays the ground, builds the nav mesh and places the points. ActorHooks is finally pointed at
 * those points, which is how game code finds them. The hooks are static and capture the object, so
 * one world may be alive at a time.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/GameObject.h"
#include "game/actors/ActorHooks.h"
#include "game/core/LocalSave.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/HouseInfo.h"
#include "game/model/UnlockState.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper::test {

// These values go into the save before boot, so changing them later has no effect on a running
// world.
struct ActorSetup {
  int hire = 1;
  int capacityLevel = 0;  // capacity = level + 1
  int unlockedGraves = 1;
  bool tutorial = false;
};

// The booted game on a small walkable ground of its own, for the actors
// alone: people walk out at (-3, 0, 14), the reapers deliver at (0, 0, 5),
// and graves 0 and 1 queue from (-2, 0, 2) and (2, 0, 2) towards -z. The
// graves' answers go to the real grave models; only their scene view is
// this stand-in.
class ActorWorld {
 public:
  struct Spot final : IGraveSpot {
    Transform* point = nullptr;
    Transform* wait = nullptr;
    Transform* into = nullptr;
    int index = 0;
    Transform* GetPoint() override { return point; }
    Transform* GetWaitPoint() override { return wait; }
    Transform* GetIntoPoint() override { return into; }
    Transform* GetFXPoint() override { return point; }
    // The model is looked up on every call, so the answer comes from the current world's grave
    // with this spot's index.
    void CheckFirst(IGraveGhost* ghost) override {
      WorldMgr::Instance().CurWorld()->graveInfo->At(index)->CheckFirst(ghost);
    }
  };

  // The order is fixed: open the store on the file, set the keys, flush them, and only then switch
  // the current store to memory.
  static void WriteSave(const TempDir& dir, const ActorSetup& s) {
    (void)PrefStore::Current().Open(dir.Path() / "prefs.json");
    LocalSave::SetBool("IS_GUIDE", s.tutorial);
    for (int i = 0; i < s.unlockedGraves; ++i)
      LocalSave::SetEnum("Grave_1_" + std::to_string(i) + "_UNLOCK_STATE", UnlockState::Unlock);
    // The grave after the last unlocked one is left waiting. With one unlocked, grave 0 is open
    // and grave 1 waits; with none, grave 0 waits.
    LocalSave::SetEnum("Grave_1_" + std::to_string(s.unlockedGraves) + "_UNLOCK_STATE", UnlockState::WaitLock);
    LocalSave::SetEnum("House_1_0_UNLOCK_STATE", UnlockState::Unlock);
    LocalSave::SetInt("Upgrade_1_1_LEVEL", s.hire);
    LocalSave::SetInt("Upgrade_1_3_LEVEL", s.capacityLevel);
    (void)PrefStore::Current().Flush();
    PrefStore::Current().OpenInMemory();
  }

  // Prepared runs inside the initialiser of game_, so the save is on disk before the harness is
  // constructed.
  explicit ActorWorld(ActorSetup s = ActorSetup()) : setup_(s), game_(Prepared(dir_, s)) {
    Scene& scene = game_.GetEngine().GetScene();
    GameObject* ground = scene.CreateGameObject("Ground");
    ground->GetTransform().SetPosition({0, 0, 15});
    auto* surface = ground->AddComponent<NavMeshSurface>();
    surface->SetSize({30, 0, 50});
    // Built after the surface has been added and sized, because Build reads the scene as it is at
    // that moment.
    mesh_ = std::make_unique<NavMesh>();
    (void)mesh_->Build(scene);
    createPoint = Point("CreatePoint", {-3, 0, 13});
    outPoint = Point("OutPoint", {-3, 0, 15});
    submitPoint = Point("SubmitPoint", {0, 0, 5});
    for (int i = 0; i < 2; ++i) {
      const float x = i == 0 ? -2.0f : 2.0f;
      spots[i].index = i;
      spots[i].point = Point("Grave", {x, 0, 3});
      spots[i].wait = Point("WaitPoint", {x, 0, 2});
      spots[i].into = Point("IntoPoint", {x, 0, 3});
    }
    // People come only from this test's releases, not from the world's own
    // house, which lets one out every 1.5 s once it is complete.
    for (const auto& house : WorldMgr::Instance().CurWorld()->houseInfo->InfoList()) house->createAction.Clear();
    ActorHooks::getSubmitPoint = [this] { return submitPoint; };
    // An index other than 0 or 1 gives null, so callers never get a spot past the end of the
    // array.
    ActorHooks::getWaitGrave = [this](int i) -> IGraveSpot* { return i >= 0 && i < 2 ? &spots[i] : nullptr; };
  }
  // The hooks hold this pointer. They are cleared here, before the members they reach are
  // destroyed.
  ~ActorWorld() { ActorHooks::Reset(); }

  GameHarness& Game() { return game_; }
  GraveItemInfo& Grave(int i) { return *WorldMgr::Instance().CurWorld()->graveInfo->At(i); }

  Transform* createPoint = nullptr;
  Transform* outPoint = nullptr;
  Transform* submitPoint = nullptr;
  Spot spots[2];

 private:
  // Returns a reference into dir, so dir must outlive its use.
  static const std::filesystem::path& Prepared(const TempDir& dir, const ActorSetup& s) {
    WriteSave(dir, s);
    return dir.Path();
  }
  Transform* Point(const char* name, Vec3 at) {
    GameObject* o = game_.GetEngine().GetScene().CreateGameObject(name);
    o->GetTransform().SetPosition(at);
    return &o->GetTransform();
  }

  ActorSetup setup_;
  // Must stay above game_: members are built in this order and game_ is given this folder's path.
  // The reverse order on destruction also ends the game before its folder.
  TempDir dir_;
  GameHarness game_;
  std::unique_ptr<NavMesh> mesh_;
};

}  // namespace reaper::test
