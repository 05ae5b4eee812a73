#pragma once

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"
#include "game/actors/BatState.h"

namespace reaper {

class Animator;
class AnimEventMgr;
class ClickTriggerProxy;
class GameObject;
class IGraveSpot;
class NavMeshAgent;
class ParticleSystem;

// The bat by the graves. At rest a tap on it offers the bat boost; while the
// boost runs it flies to the submit point and then keeps visiting the grave
// with the longest queue, hovering beside it and screaming for a few seconds
// at a time; when the boost ends it flies back to its perch.
class BatProxy : public Component {
  REAPER_COMPONENT(BatProxy)

  // Seconds of one scream before the bat picks the most crowded grave again.
  static constexpr float kScardDuration = 3.0f;
  // World units: close enough to the hover point to start screaming.
  static constexpr float kStopDis = 0.6f;
  // World units: radius of the half circle on a grave's +x side it hovers on.
  static constexpr float kScardDis = 1.8f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The boost started: fly straight to `target` (the submit point), then work.
  void StartMove(Vec3 target);
  // The boost ended: fly home to the resting pose and rest.
  void StopWork(Vec3 startPos, Vec3 startEuler);
  void SwitchState(BatState next);
  BatState State() const { return state; }
  // The grave being visited, or nullptr (none works yet, or resting).
  IGraveSpot* TargetGrave() const { return targetGrave; }
  Vec3 NavTarget() const { return navTarget; }

  void OnClick();
  void ScardFX();

  NavMeshAgent* nav = nullptr;
  Vec3 navTarget;
  Animator* anim = nullptr;
  GameObject* idleFX = nullptr;
  ClickTriggerProxy* clickTrigger = nullptr;
  ParticleSystem* scardFX = nullptr;
  IGraveSpot* targetGrave = nullptr;
  bool canCountScard = false;
  float scardTimer = 0.0f;
  float scardDuration = kScardDuration;
  float stopDis = kStopDis;
  float scardDis = kScardDis;
  AnimEventMgr* animEvent = nullptr;
  BatState state = BatState::Idle;

 private:
  // Picks the most crowded working grave and heads for a point beside it.
  void PickGrave();
  void SetRestingLook(bool resting);
  float FlightSeconds(Vec3 to) const;
  void Trigger(const char* name);
  // Seconds waited in Move with no working grave to visit.
  float idleSearch_ = 0.0f;
};

}  // namespace reaper
