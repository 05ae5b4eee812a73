#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"

namespace reaper {

class DeathProxy;
class GhostProxy;
class PeopleProxy;
class Transform;

// Spawns people at the houses' doors, lists the living people and every
// ghost, tells the reapers which person or stray ghost is free to take and
// draws the wander destinations of both.
class PeopleMgr : public Singleton<PeopleMgr> {
 public:
  // Start-up step 19: RefreshHeight, then InitMsg. Also answers the models'
  // "is the scene full" and the tutorial's "whom to point at".
  void Init();
  void Clear() { ClearMsg(); }
  void InitMsg();
  void ClearMsg();

  // The cap follows the unlocked houses: 10 people each, and the wander
  // area reaches 14 further along +z for each.
  void RefreshHeight();
  // A travel: every person and ghost of the old world goes back to the pool.
  void ClearScene();
  bool CheckMax() const;
  // The first wandering person nobody has claimed; nullptr when none.
  Transform* CheckTarget() const;
  // The first stray ghost (wandering, unowned) nobody has claimed.
  Transform* CheckGhost() const;
  Vec3 GetPeopleAroundPos(bool isRight) const;
  Vec3 GetGhostAroundPos() const;
  // The tutorial's pointer target: a wandering, unclaimed person, left side
  // first; nullptr when nobody can be tapped right now.
  // The person the tutorial's pointer is on comes first while it can be tapped.
  Transform* GetFirstPeople() const;
  // The tutorial points at `people` (nullptr: at nobody): it stands until released.
  void HoldPeople(Transform* people);

  // How far beside a person's body, on screen, a tap still counts as a tap on
  // it: units of the screen canvas (Canvas::ScreenScale pixels each).
  static constexpr float kTapSlackUnits = 40.0f;
  // The tappable person whose body, as the main camera shows it, lies nearest
  // to `screen` (pixels) and within kTapSlackUnits of it; nullptr when none.
  PeopleProxy* PickNear(Vec2 screen) const;
  // A tap that no tap target took: it goes to the person PickNear finds, as
  // a tap on that person's own tap target would.
  void OnUnclaimedTap(Vec2 screen);

  int MaxCount() const { return maxCount; }
  float MaxHeight() const { return maxHeight; }
  const std::vector<PeopleProxy*>& PeopleList() const { return peopleList; }
  const std::vector<GhostProxy*>& GhostList() const { return ghostList; }

  // Bus handlers.
  void CreatePeople(MsgArgs args);
  void UnlockHouse(MsgArgs args);
  void RemovePeople(MsgArgs args);
  void RemoveGhost(MsgArgs args);
  void UseAD(MsgArgs args);
  void UpgradeSuccess(MsgArgs args);

  // Turns `people` into a ghost at its ghost point; with a reaper the ghost
  // joins its file, without one it wanders. Returns the ghost, or nullptr
  // when the ghost template is missing.
  GhostProxy* MakeGhost(PeopleProxy& people, DeathProxy* death);

 private:
  void RefreshGhostSpeeds();

  int maxCount = 0;
  float maxHeight = 14.0f;
  std::vector<PeopleProxy*> peopleList;
  std::vector<GhostProxy*> ghostList;
  PeopleProxy* held = nullptr;  // pooled, never destroyed in play
};

}  // namespace reaper
