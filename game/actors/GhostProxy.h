#pragma once

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/actors/GhostState.h"
#include "game/actors/NavProgressWatch.h"
#include "game/model/IGraveGhost.h"

namespace reaper {

class DeathProxy;
class IGraveSpot;
class NavMeshAgent;
class Transform;

// One ghost: follows its reaper in single file (or wanders as a stray until
// a reaper collects it), then queues at the least busy grave, moves up the
// line, walks in when the grave's timer runs out, pays and sinks.
class GhostProxy : public Component, public IGraveGhost {
  REAPER_COMPONENT(GhostProxy)

  static constexpr float kDefaultSpeed = 5.0f;
  static constexpr float kAroundSpeed = 1.5f;
  static constexpr float kStopDis = 0.5f;
  static constexpr float kFollowDis = 1.25f;
  static constexpr float kMoveWaitDuration = 2.0f;
  // Seconds between two looks for an open grave while none is unlocked.
  static constexpr float kGraveRetry = 1.0f;

  void Awake() override;
  void Update() override;

  // Right after the ghost is placed: join `death`'s file, or wander when
  // there is no reaper (the player tapped the person).
  void StartMove(DeathProxy* death);
  void SetFollow(Transform* target, int index);
  void FollowRefresh();
  // At the submit point: pick the least busy grave and join its queue.
  void MoveToGrave();
  void SetGain(double value) { gain = value; }
  void RefreshSpeed();
  void SetMove(bool enable, Vec3 pos = Vec3::Zero());
  void Recycle();

  // IGraveGhost
  void WaitRefresh(int place) override;
  void SwitchToEnterCount() override { SwitchState(GhostState::EnterCount); }
  void SwitchToMoveEnter() override { SwitchState(GhostState::MoveEnter); }

  Transform* FollowTarget() const { return followTarget; }
  int FollowIndex() const { return followIndex; }
  float FollowSpeed() const { return followSpeed; }
  Vec3 NavTarget() const { return navTarget; }
  IGraveSpot* TargetGrave() const { return targetGrave; }
  // Delivered while no grave was open: wanders and looks again every second.
  bool WaitingForGrave() const { return waitingForGrave; }
  NavMeshAgent* Agent() const { return nav; }

  // A reaper has claimed this stray ghost.
  bool isTarget = false;
  GhostState state = GhostState::Idle;

 private:
  void SwitchState(GhostState s);
  void ArriveNav();
  void FacedGrave();
  void Pay();
  void SinkDone();

  NavMeshAgent* nav = nullptr;
  Vec3 navTarget;
  Transform* followTarget = nullptr;
  Transform* waitPoint = nullptr;
  IGraveSpot* targetGrave = nullptr;
  int followIndex = -1;
  float followSpeed = kDefaultSpeed;
  bool canCountMoveWait = false;
  float moveWaitTimer = 0.0f;

  bool waitingForGrave = false;
  float graveRetryTimer = 0.0f;
  int graveIndex = -1;
  Tween moveTween;
  NavProgressWatch watch;
};

}  // namespace reaper
