#pragma once

#include <vector>

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/actors/DeathState.h"
#include "game/actors/NavProgressWatch.h"

namespace reaper {

class Animator;
class AnimEventMgr;
class GameObject;
class GhostProxy;
class NavMeshAgent;
class ParticleSystem;
class Text;
class Transform;

// One reaper: hunts stray ghosts first and people otherwise, steps around
// its first victim of a trip and strikes, leads the ghosts it made in single
// file, and when it carries its capacity walks them to the submit point.
class DeathProxy : public Component {
  REAPER_COMPONENT(DeathProxy)

  static constexpr float kDefaultSpeed = 5.0f;
  static constexpr float kDefaultFirstDis = 0.75f;
  static constexpr float kDefaultDis = 1.5f;
  // Seconds a raised blow may take to land before the kill goes on without
  // the clip's event (a missing attack clip must not freeze the reaper).
  static constexpr float kAttackPatience = 3.0f;
  // The blow's squash: the model widens and flattens (x and z by kSquashWide,
  // y by kSquashFlat at the peak) and springs back over kSquashSeconds. Only
  // in drawn frames: it changes nothing the game reads.
  static constexpr float kSquashSeconds = 0.12f;
  static constexpr float kSquashWide = 1.12f;
  static constexpr float kSquashFlat = 0.9f;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  void StartMove();
  void RefreshSpeed();
  void RefreshCapacity();
  bool CheckMax() const;
  void CheckKillTarget();
  void ChangeTarget();
  bool CheckTarget(const Transform* node) const { return navTarget == node; }
  void AddFollow(GhostProxy* ghost);
  void SubmitGhost();
  void KillTarget();
  void ShowUpgrade();
  // The victim's ghost could not be made: hunt on instead of waiting for it.
  void LostGhost();
  // Back into the pool at once, leading nobody (its world's scene is put away).
  void PutAway();

  DeathState State() const { return state; }
  Transform* NavTarget() const { return navTarget; }
  const std::vector<GhostProxy*>& FollowList() const { return followList; }
  int MaxCount() const { return maxCount; }
  float MoveSpeed() const { return moveSpeed; }
  float StopDis() const { return stopDis; }
  bool IsFirstKill() const { return isFirstKill; }

 private:
  void SwitchState(DeathState s);
  void SetMove(bool enable);
  void ArriveNav();
  void RefreshBadge();
  void GiveUp();
  void FrontKillDone();
  void FaceDone();
  void TickSquash(float dt);
  void EndSquash();

  Animator* anim = nullptr;
  NavMeshAgent* nav = nullptr;
  Transform* navTarget = nullptr;
  float moveSpeed = kDefaultSpeed;
  float stopDis = kDefaultFirstDis;
  DeathState state = DeathState::Idle;
  std::vector<GhostProxy*> followList;
  AnimEventMgr* animEvent = nullptr;
  GameObject* cutFX = nullptr;
  GameObject* upgradeFX = nullptr;
  GameObject* countGO = nullptr;
  Text* txtCount = nullptr;
  int maxCount = 1;
  GameObject* trail = nullptr;
  bool isFirstKill = true;

  Tween moveTween;
  NavProgressWatch watch;
  bool attacking = false;  // "Atk" is set and the blow has not landed
  float attackTimer = 0.0f;
  Transform* model = nullptr;  // what the squash scales: the animator's "Model"
  Vec3 modelScale = Vec3::One();
  float squashTime = -1.0f;  // seconds into the squash; below 0: none
};

}  // namespace reaper
