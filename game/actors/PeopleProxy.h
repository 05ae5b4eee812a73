#pragma once

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/actors/NavProgressWatch.h"
#include "game/actors/PeopleState.h"

namespace reaper {

class Animator;
class AnimEventMgr;
class ClickTriggerProxy;
class Collider;
class DeathProxy;
class GameObject;
class NavMeshAgent;
class Transform;

// One person: walks out of its house's door, wanders its side of the street
// with short pauses, dies to a reaper's blow or a tap, turns into a ghost,
// leaves a skull and sinks back into the pool.
class PeopleProxy : public Component {
  REAPER_COMPONENT(PeopleProxy)

  static constexpr float kStopDis = 0.5f;
  static constexpr float kRecycleDuration = 5.0f;
  static constexpr float kSkullDuration = 2.0f;
  static constexpr float kMoveWaitDuration = 2.0f;

  void Awake() override;
  void Update() override;

  // Fresh from the pool at the house's create point: walk to `outPoint`.
  void SetPoint(Transform* outPoint, bool isRight);
  // A reaper's blow landed.
  void Kill(DeathProxy* death);
  // A reaper reached this person: stand still, no longer tappable.
  void StopMove();
  // The player tapped this person.
  void ClickKill();
  // Death animation events.
  void CreateFX();
  void CreateGhost();
  void ChangeToSkull();
  void Recycle();
  // Back into the pool at once, making no ghost (its world's scene is put away).
  void PutAway();

  // Where the ghost and its effects appear: FXPoint2 for the third death
  // animation, FXPoint1 for the others (this object when the point is missing).
  Transform* GetGhostPoint() const;
  // The tap target's centre and radius in the world (the person's position
  // and 0 without one).
  Vec3 BodyCenter() const;
  float BodyRadius() const;
  // A tap on the body would kill: wandering or pausing, tap target on.
  bool Tappable() const;
  // The tutorial points at this person: it stands where it is (its walk
  // resumes when released) so the tap lands where the pointer shows.
  void SetHeld(bool held);
  bool Held() const { return held; }
  PeopleState State() const { return state; }
  bool IsRight() const { return isRight; }
  int DeadType() const { return deadType; }
  DeathProxy* FollowTarget() const { return followTarget; }
  bool GhostMade() const { return ghostMade; }

  // Claimed: a reaper chose this person, or the player tapped it.
  bool isTarget = false;

 private:
  void SwitchState(PeopleState s);
  void ArriveNav();
  void WalkTo(Vec3 target);
  void SetMoveAnim(bool move);
  void SetCollider(bool on);
  void SetActiveChild(GameObject* o, bool active);
  void MoveOutHouseDone();
  void SinkDone();

  float moveSpeed = 2.0f;
  NavMeshAgent* nav = nullptr;
  Vec3 navTarget;
  Transform* outPoint = nullptr;
  Animator* anim = nullptr;
  PeopleState state = PeopleState::Idle;
  bool canCountRecycle = false;
  bool canSkull = false;
  float recycleTimer = 0.0f;
  float skullTimer = 0.0f;
  Collider* collider = nullptr;
  ClickTriggerProxy* clickTrigger = nullptr;
  AnimEventMgr* animEvent = nullptr;
  DeathProxy* followTarget = nullptr;
  bool isRight = false;
  bool canCountMoveWait = false;
  float moveWaitTimer = 0.0f;
  GameObject* shadow = nullptr;
  Transform* fxPoint1 = nullptr;
  Transform* fxPoint2 = nullptr;
  int deadType = 1;
  GameObject* skullGO = nullptr;
  Animator* skullAnim = nullptr;
  GameObject* peopleGO = nullptr;

  bool ghostMade = false;  // this death has made its ghost
  bool held = false;       // standing for the tutorial's pointer
  Tween walkTween;
  NavProgressWatch watch;
};

}  // namespace reaper
