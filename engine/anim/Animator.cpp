#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/SmallVector.h"
#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNumber.h"

namespace reaper {
namespace {
// A frame longer than this many loops is cut short: a huge step after a
// pause must not flood the game with events.
constexpr int kMaxPassesPerStep = 8;
}  // namespace

void Animator::SetController(std::string_view name) {
  const std::string path = name.substr(0, 5) == "Anim/" ? std::string(name) : "Anim/" + std::string(name);
  SetController(AnimatorController::Load(path));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  if (!controller) controller = AnimatorController::Placeholder("");
  ClearMotion();
  controller_ = std::move(controller);
  warned_.clear();
  Rebind();
}

int Animator::Param(std::string_view name, AnimatorController::ParamType type) const {
  const int index = controller_->FindParameter(name);
  if (index >= 0 && controller_->parameters[static_cast<std::size_t>(index)].type == type) return index;
  if (warned_.insert(std::string(name)).second) {
    const char* kind = type == AnimatorController::ParamType::Bool ? "bool" : "trigger";
    Log::Warning("Animator on \"" + GetGameObject().Name() + "\": controller \"" + controller_->name + "\" has no " +
                 kind + " parameter \"" + std::string(name) + "\"");
  }
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Param(name, AnimatorController::ParamType::Bool);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
  settled_ = false;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Param(name, AnimatorController::ParamType::Bool);
  return i >= 0 && values_[static_cast<std::size_t>(i)];
}

void Animator::SetTrigger(std::string_view name) {
  const int i = Param(name, AnimatorController::ParamType::Trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = true;
  settled_ = false;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = Param(name, AnimatorController::ParamType::Trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = false;
  settled_ = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = Param(name, AnimatorController::ParamType::Trigger);
  return i >= 0 && values_[static_cast<std::size_t>(i)];
}

void Animator::Rebind() {
  values_.assign(controller_->parameters.size(), 0);
  for (std::size_t i = 0; i < controller_->parameters.size(); ++i)
    values_[i] = controller_->parameters[i].type == AnimatorController::ParamType::Bool &&
                 controller_->parameters[i].defaultValue;
  EnterState(controller_->defaultState);
  if (motionApplied_) ApplyMotion();
}

void Animator::Play(std::string_view stateName) {
  const int index = controller_->FindState(stateName);
  if (index < 0) {
    Log::Warning("Animator on \"" + GetGameObject().Name() + "\": controller \"" + controller_->name +
                 "\" has no state \"" + std::string(stateName) + "\"");
    return;
  }
  EnterState(index);
}

void Animator::EnterState(int index) {
  state_ = index;
  time_ = 0;
  fresh_ = true;
  ++generation_;
  inverseLength_ = 1.0 / controller_->states[static_cast<std::size_t>(index)].length;
  timedExit_ = false;
  for (const auto& t : controller_->transitions)
    if (t.hasExitTime && (t.from < 0 || t.from == index)) timedExit_ = true;
  settled_ = false;
}

const std::string& Animator::CurrentStateName() const {
  return controller_->states[static_cast<std::size_t>(state_)].name;
}

float Animator::NormalizedTime() const {
  const auto& st = controller_->states[static_cast<std::size_t>(state_)];
  return static_cast<float>(time_ / st.length);
}

void Animator::Tick(float deltaTime) {
  const auto& st = controller_->states[static_cast<std::size_t>(state_)];
  const double step = static_cast<double>(std::max(deltaTime, 0.0f)) * st.speed * speed_;
  if (step > 0.0) {
    const double from = fresh_ ? -1.0 : time_;
    fresh_ = false;
    time_ += step;
    // Most steps of most clips pass no event: a clip that plays once has
    // none due before its first event time or after its last (the events
    // are in time order).
    if (!st.events.empty() &&
        (st.loop || (st.events.back().time > from && static_cast<double>(st.events.front().time) <= time_))) {
      const bool wasLive = IsActiveAndEnabled();
      FireEvents(from, time_);
      // A handler that switched the animator off leaves it as it is.
      if (wasLive && !IsActiveAndEnabled()) return;
    }
  }
  if (!settled_) TryTransitions();
  if (Engine::Drawing()) ApplyMotion();
}

void Animator::FireEvents(double from, double to) {
  const AnimatorController::State& st = controller_->states[static_cast<std::size_t>(state_)];
  if (st.events.empty()) return;
  // Event times in this step, as (clip time of the pass, index), in time order.
  struct Due {
    double at;
    std::size_t index;
  };
  SmallVector<Due, 16> due;
  const double length = st.length;
  for (std::size_t i = 0; i < st.events.size(); ++i) {
    const double te = st.events[i].time;
    if (!st.loop) {
      if (te > from && te <= to) due.push_back({te, i});
      continue;
    }
    double k = from < te ? 0.0 : std::floor((from - te) / length) + 1.0;
    for (int n = 0; n < kMaxPassesPerStep; ++n, k += 1.0) {
      const double at = te + k * length;
      if (at > to) break;
      if (at > from) due.push_back({at, i});
    }
  }
  // In time order; events at the same time keep the clip's order.
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return a.at < b.at || (!(b.at < a.at) && a.index < b.index); });
  const unsigned generation = generation_;
  const bool wasLive = IsActiveAndEnabled();
  const std::shared_ptr<const AnimatorController> keep = controller_;  // handlers may swap it
  for (const Due& d : due) {
    // `keep` holds the controller, so the name stays where it is while handlers run.
    const std::string_view name = st.events[d.index].name;
    SmallVector<Component*, 16> targets;
    for (const auto& c : GetGameObject().Components()) targets.push_back(c.get());
    for (Component* c : targets) c->OnAnimationEvent(name);
    // A handler that changed the state (Play, Rebind) or switched the
    // animator off ends this clip's events.
    if (generation != generation_ || (wasLive && !IsActiveAndEnabled())) return;
  }
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
  if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    const auto& p = controller_->parameters[static_cast<std::size_t>(c.parameter)];
    const bool v = values_[static_cast<std::size_t>(c.parameter)] != 0;
    if (p.type == AnimatorController::ParamType::Trigger ? !v : v != c.value) return false;
  }
  return true;
}

bool Animator::TryTransitions() {
  if (settled_) return false;
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : controller_->transitions) {
      const bool any = t.from < 0;
      if (pass == 0 ? !any : (any || t.from != state_)) continue;
      if (any && t.to == state_ && !t.canTransitionToSelf) continue;
      if (!Holds(t)) continue;
      for (const auto& c : t.conditions)
        if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorController::ParamType::Trigger)
          values_[static_cast<std::size_t>(c.parameter)] = 0;
      EnterState(t.to);
      return true;
    }
  }
  settled_ = !timedExit_;
  return false;
}

Transform* Animator::MotionTarget() {
  // The model child may be added, renamed, moved away or destroyed: each
  // changes this object's list of children, and only then is it looked up
  // again (a destroyed child leaves the list before its memory goes). A new
  // target starts without an offset; the old one keeps whatever it had.
  Transform& self = GetTransform();
  if (targetKnown_ && targetVersion_ == self.ChildrenVersion()) return motionTarget_;
  Transform* model = self.Find("Model");
  Transform* target = model ? model : &self;
  targetVersion_ = self.ChildrenVersion();
  targetKnown_ = true;
  if (target != motionTarget_) {
    motionTarget_ = target;
    appliedPosition_ = {};
    appliedRotation_ = {};
  }
  return target;
}

void Animator::ApplyMotion() {
  // Nobody sees the pose: the clock alone goes on (the offset last written,
  // if any, stays and is still taken away on OnDisable).
  if (!Engine::Drawing()) return;
  const auto& st = controller_->states[static_cast<std::size_t>(state_)];
  if (st.motion == ClipMotion::Kind::None && !motionApplied_) return;
  // Clip time never runs backwards from 0, so cutting off the whole passes
  // is the floor (without a call into the maths library for it).
  const double passes = time_ * inverseLength_;
  const float phase = st.loop ? static_cast<float>(passes - static_cast<double>(static_cast<std::int64_t>(passes)))
                              : static_cast<float>(std::min(passes, 1.0));
  const ClipMotion::Offset o = ClipMotion::Evaluate(st.motion, phase, st.amount);
  Transform* t = MotionTarget();
  // A pose that holds (fallen over, a door left open) leaves the model where
  // it is instead of moving it by nothing every frame.
  if (motionApplied_ && o.position == appliedPosition_ && o.rotation == appliedRotation_) return;
  t->SetLocalPosition(t->LocalPosition() - appliedPosition_ + o.position);
  t->SetLocalRotation(t->LocalRotation() * appliedRotation_.Inverse() * o.rotation);
  appliedPosition_ = o.position;
  appliedRotation_ = o.rotation;
  motionApplied_ = st.motion != ClipMotion::Kind::None;
}

void Animator::ClearMotion() {
  if (!motionApplied_ && appliedPosition_ == Vec3{} && appliedRotation_ == Quat{}) return;
  Transform* t = MotionTarget();
  t->SetLocalPosition(t->LocalPosition() - appliedPosition_);
  t->SetLocalRotation(t->LocalRotation() * appliedRotation_.Inverse());
  appliedPosition_ = {};
  appliedRotation_ = {};
  motionApplied_ = false;
}

void Animator::Read(const nlohmann::json& p) {
  if (!p.is_object()) return;
  if (auto it = p.find("controller"); it != p.end()) {
    if (it->is_string())
      SetController(it->get<std::string>());
    else
      Log::Warning("Animator: \"controller\" must be a name such as \"Reaper\"");
  }
  if (auto it = p.find("speed"); it != p.end() && it->is_number()) SetSpeed(JsonNumber::ToFloat(*it));
}

void Animator::Awake() {
  if (values_.size() != controller_->parameters.size()) Rebind();
}

void Animator::OnEnable() { Rebind(); }

void Animator::OnDisable() { ClearMotion(); }

void Animator::LateUpdate() { Tick(Time::DeltaTime()); }

}  // namespace reaper
