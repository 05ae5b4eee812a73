#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace reaper {

class Transform;

// Runs an AnimatorController on its object. Each frame, in LateUpdate (after
// the game's Update has set its bools and triggers):
//   1. the current state's clip time advances by the frame's scaled delta
//      times the state's speed, and every event whose time the clip reaches
//      or passes in this step fires: OnAnimationEvent(name) on every
//      component of the object, in time order, once per pass (a looping
//      clip fires again on each loop, also several times in one long step);
//   2. the transitions are tried (any-state ones first, then the current
//      state's, in file order); the first that holds switches state, clip
//      time 0, and consumes the triggers it tested. One switch per frame.
//   3. the state's motion moves the motion target (the child "Model" when
//      there is one, else the animator's own object) by a local offset;
//      the offset is applied as a change against the last one, so whatever
//      else moves that transform keeps working. The pose is for the eye: in
//      frames nobody draws (Engine::Drawing() false) it is not written, while
//      the clock, the events and the transitions run all the same, so
//      nothing the game reads (colliders, tap targets) belongs under a
//      moving target. The target is looked up again only when the
//      animator's children change.
// Timing on fixed 1/60 s frames: a state entered before frame 1 (the
// default state) or during frame k is at clip time n/60 after frame n
// (resp. k + n); an event at 0.5 s fires in the 30th frame after entry.
// Being disabled or deactivated takes the motion offset away and, as
// pooled characters expect, Rebind()s when it comes back.
class Animator : public Component {
  REAPER_COMPONENT(Animator)

  // Loads "Anim/<name>" (a name that starts with "Anim/" is taken as the
  // path). A missing file logs once and leaves a placeholder controller.
  void SetController(std::string_view name);
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController& Controller() const { return *controller_; }

  // Unknown names log a warning once per name and do nothing.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Back to the default state at clip time 0 with every parameter at its
  // default and no trigger set.
  void Rebind();
  // Jumps to a state at clip time 0 (unknown: logged, nothing changes).
  void Play(std::string_view stateName);

  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
  // Clip time / clip length; keeps growing past 1 (loops count up).
  float NormalizedTime() const;
  // Seconds of clip time in the current state.
  double StateTime() const { return time_; }
  // Scales every state's speed, >= 0.
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }

  // Advances by `deltaTime` seconds of game time as LateUpdate does.
  void Tick(float deltaTime);

  // Template keys: "controller", "speed".
  void Read(const nlohmann::json& properties) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void EnterState(int index);
  void FireEvents(double from, double to);
  bool TryTransitions();
  bool Holds(const AnimatorController::Transition& t) const;
  void ApplyMotion();
  void ClearMotion();
  Transform* MotionTarget();
  int Param(std::string_view name, AnimatorController::ParamType type) const;

  std::shared_ptr<const AnimatorController> controller_ = AnimatorController::Placeholder("");
  std::vector<char> values_;  // bools and triggers, by parameter index
  int state_ = 0;
  double time_ = 0;    // clip seconds since the state was entered
  bool fresh_ = true;  // no step since entering: an event at 0 is still ahead
  float speed_ = 1.0f;
  unsigned generation_ = 0;  // changes on every state change, stops stale event loops
  Vec3 appliedPosition_;
  Quat appliedRotation_;
  bool motionApplied_ = false;
  Transform* motionTarget_ = nullptr;  // the transform the offset is on
  // The animator's ChildrenVersion() when motionTarget_ was looked up; the
  // target stands while it holds.
  std::uint32_t targetVersion_ = 0;
  bool targetKnown_ = false;
  double inverseLength_ = 1.0;  // of the current state's clip
  // The state has a transition that waits for a point in the clip, so the
  // transitions must be tried every step.
  bool timedExit_ = false;
  // The last try found no transition that holds, and no parameter or state
  // has changed since: trying again would find none either.
  bool settled_ = false;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace reaper
