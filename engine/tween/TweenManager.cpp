/*
 * Runs tweens out of pooled slots. A factory method claims a slot through Make and returns a
 * handle; Tick counts down the delay, lets Begin read the start values, and then calls Apply with
 * the eased progress until Finish lands on the end value, frees the slot and runs the callback.
 * Handles hold no pointer: they look through the list of live managers for the one with their
 * serial, and Resolve then checks the generation. Setters and callbacks can run code that makes or
 * kills tweens in the middle of a walk, which is why the order of steps in Tick, Finish and Kill
 * matters.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenTargetGuard.h"

namespace reaper {
namespace {
std::vector<TweenManager*>& LiveManagers() {
  static std::vector<TweenManager*> live;
  return live;
}
// Starts at 1 because a default handle carries serial 0, which must match no manager.
std::uint32_t g_nextSerial = 1;

constexpr float kEndSlack = 1e-4f;  // seconds

// NaN, infinite, zero and negative times all become 0, so a tween with such a duration ends on the
// first tick after its delay.
float SafeDuration(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// Uniform Catmull-Rom between p1 and p2 at u in [0, 1].
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  // At u = 0 only p1 is left, and at u = 1 the terms cancel down to p2, so neighbouring segments
  // meet exactly at the path points.
  const float u2 = u * u;
  const float u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}
}  // namespace

// --- Tween handle -----------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
  for (TweenManager* live : LiveManagers())
    if (auto* s = live->Resolve(*this)) s->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Overwrites what is left of the wait; once the tween has started, the call changes nothing.
  for (TweenManager* live : LiveManagers())
    if (auto* s = live->Resolve(*this); s && !s->started) s->delay = SafeDuration(seconds);
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  for (TweenManager* live : LiveManagers())
    if (auto* s = live->Resolve(*this)) s->unscaled = unscaled;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (finished_) {
    if (callback) callback();
    return *this;
  }
  // Serials differ between managers, so at most one slot resolves and the callback is moved at
  // most once. On a handle that finds nothing, the callback is dropped without running.
  for (TweenManager* live : LiveManagers())
    if (auto* s = live->Resolve(*this)) s->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  for (TweenManager* live : LiveManagers()) {
    if (live->Resolve(*this)) {
      // Return right after this: the completion callback may create or destroy a manager, which
      // would change the list being walked.
      live->Finish(index_, complete);
      return;
    }
  }
}

bool Tween::IsActive() const {
  for (TweenManager* live : LiveManagers())
    if (live->Resolve(*this)) return true;
  return false;
}

bool Tween::IsPlaying() const {
  for (TweenManager* live : LiveManagers())
    if (auto* s = live->Resolve(*this)) return s->started;
  return false;
}

// --- Manager ------------------------------------------------------------------

TweenManager::TweenManager(Engine* engine) : engine_(engine ? engine : Engine::Current()), serial_(g_nextSerial++) {
  if (engine_) engine_->AddSystem(FrameStage::Tweens, this);
  LiveManagers().push_back(this);
}

TweenManager::~TweenManager() {
  auto& live = LiveManagers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // The pointers are compared before engine_ is used, so an engine that is no longer the current
  // one is not touched.
  if (engine_ && Engine::Current() == engine_) engine_->RemoveSystem(this);
}

void TweenManager::Reserve(std::size_t slots) {
  if (slots <= slots_.size()) return;
  slots_.reserve(slots);
  free_.reserve(slots);
  // Handed out lowest index first, as slots made on demand would be.
  const std::size_t first = slots_.size();
  for (std::size_t i = first; i < slots; ++i) slots_.push_back(std::make_unique<Slot>());
  // Make takes from the back, so the indices go in from high to low: Reserve(3) on an empty pool
  // pushes 2, 1, 0 and the first tween gets slot 0.
  for (std::size_t i = slots; i > first; --i) free_.push_back(static_cast<std::uint32_t>(i - 1));
}

TweenManager* TweenManager::Current() {
  const auto& live = LiveManagers();
  // The manager made last wins; when it is destroyed, the one made before it that is still alive
  // takes over.
  return live.empty() ? nullptr : live.back();
}

TweenManager::Slot* TweenManager::Resolve(const Tween& handle) {
  if (handle.manager_ != serial_ || handle.index_ >= slots_.size()) return nullptr;
  Slot& s = *slots_[handle.index_];
  // The generation tells a reused slot from the tween the handle was made for, since the index
  // alone would match both.
  return s.used && s.generation == handle.generation_ ? &s : nullptr;
}

Tween TweenManager::Make(Kind kind, const void* target, Transform* transform, float duration) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    // Slots are allocated one by one, so a Slot reference held in Tick or Finish stays valid when
    // a callback makes slots_ grow.
    slots_.push_back(std::make_unique<Slot>());
  }
  // One past the highest index that may be in use. It rises here and shrinks only at the end of a
  // tick, so walks can stop at it.
  inUseEnd_ = std::max(inUseEnd_, static_cast<std::size_t>(index) + 1);
  Slot& s = *slots_[index];
  s.used = true;
  s.started = false;
  s.unscaled = false;
  // A tween made by a callback during a tick may land in a slot the walk has yet to reach; the
  // mark makes it wait for the next tick, wherever it lands.
  s.bornThisTick = ticking_ > 0;
  s.kind = kind;
  s.space = PathSpace::World;
  s.ease = Easing::kDefault;
  s.duration = SafeDuration(duration);
  s.delay = 0.0f;
  s.elapsed = 0.0f;
  s.target = target;
  s.transform = transform;
  // Release leaves these two filled, so they must be emptied before a reused slot can carry
  // another path.
  s.points.clear();
  s.lengths.clear();
  ++activeCount_;
  return Tween(serial_, index, s.generation);
}

Tween TweenManager::MakeTransform(Kind kind, Transform& target, float duration) {
  GameObject& go = target.GetGameObject();
  // A destroyed object gets no tween: its guard could not run, and the tween
  // would reach the object after its memory is gone.
  if (go.IsDestroyed()) return Tween();
  Guard(target);
  // The transform's own address serves as the target key, so Kill finds these tweens by the
  // Transform pointer, not by the GameObject.
  return Make(kind, &target, &target, duration);
}

void TweenManager::Guard(Transform& target) {
  GameObject& go = target.GetGameObject();
  // One guard serves all tweens on the object, so a second tween adds no component.
  if (go.IsDestroyed() || go.GetComponent<TweenTargetGuard>()) return;
  go.AddComponent<TweenTargetGuard>()->target_ = &target;
}

Tween TweenManager::Move(Transform& target, Vec3 worldTo, float duration) {
  Tween h = MakeTransform(Kind::Move, target, duration);
  if (Slot* s = Resolve(h)) s->to = worldTo;
  return h;
}

Tween TweenManager::LocalMove(Transform& target, Vec3 localTo, float duration) {
  Tween h = MakeTransform(Kind::LocalMove, target, duration);
  if (Slot* s = Resolve(h)) s->to = localTo;
  return h;
}

Tween TweenManager::Rotate(Transform& target, Quat worldTo, float duration) {
  Tween h = MakeTransform(Kind::Rotate, target, duration);
  if (Slot* s = Resolve(h)) s->qto = worldTo.Normalized();
  return h;
}

Tween TweenManager::Rotate(Transform& target, Vec3 worldEulerDegrees, float duration) {
  return Rotate(target, Quat::Euler(worldEulerDegrees), duration);
}

Tween TweenManager::LocalRotate(Transform& target, Quat localTo, float duration) {
  Tween h = MakeTransform(Kind::LocalRotate, target, duration);
  if (Slot* s = Resolve(h)) s->qto = localTo.Normalized();
  return h;
}

Tween TweenManager::LocalRotate(Transform& target, Vec3 localEulerDegrees, float duration) {
  return LocalRotate(target, Quat::Euler(localEulerDegrees), duration);
}

Tween TweenManager::LookAt(Transform& target, Vec3 worldPoint, float duration) {
  Tween h = MakeTransform(Kind::LookAt, target, duration);
  // Only the point is stored; the rotation is worked out in Begin, from where the target stands by
  // then.
  if (Slot* s = Resolve(h)) s->to = worldPoint;
  return h;
}

Tween TweenManager::Scale(Transform& target, Vec3 localScaleTo, float duration) {
  Tween h = MakeTransform(Kind::Scale, target, duration);
  if (Slot* s = Resolve(h)) s->to = localScaleTo;
  return h;
}

Tween TweenManager::Path(Transform& target, const std::vector<Vec3>& points, float duration, PathSpace space) {
  Tween h = MakeTransform(Kind::Path, target, duration);
  Slot* s = Resolve(h);
  if (!s) return h;
  s->space = space;
  s->points.push_back(Vec3::Zero());  // the start point, taken when the tween starts
  s->points.insert(s->points.end(), points.begin(), points.end());
  return h;
}

Tween TweenManager::Fade(const void* target, Getter get, Setter set, float to, float duration) {
  Tween h = Make(Kind::Fade, target, nullptr, duration);
  // Resolve cannot fail here, because Make has just claimed the slot. Here target is only a key
  // for Kill; with no transform, Tick has no destroyed object to check for, so the owner must kill
  // the tween before whatever the callbacks use goes away.
  Slot& s = *Resolve(h);
  s.get = std::move(get);
  s.set = std::move(set);
  s.fto = to;
  return h;
}

Tween TweenManager::Value(const void* target, float from, float to, float duration, Setter set) {
  Tween h = Make(Kind::Value, target, nullptr, duration);
  Slot& s = *Resolve(h);
  s.set = std::move(set);
  s.ffrom = from;
  s.fto = to;
  return h;
}

void TweenManager::Begin(Slot& s) {
  s.started = true;
  Transform* t = s.transform;
  switch (s.kind) {
    case Kind::Move:
      s.from = t->Position();
      break;
    case Kind::LocalMove:
      s.from = t->LocalPosition();
      break;
    case Kind::Rotate:
      s.qfrom = t->Rotation();
      break;
    case Kind::LocalRotate:
      s.qfrom = t->LocalRotation();
      break;
    case Kind::LookAt: {
      s.qfrom = t->Rotation();
      const Vec3 dir = s.to - t->Position();
      // Closer than 1e-6 units the direction means nothing, so the tween keeps the rotation it
      // started with.
      s.qto = dir.SqrMagnitude() < 1e-12f ? s.qfrom : Quat::LookRotation(dir);
      break;
    }
    case Kind::Scale:
      s.from = t->LocalScale();
      break;
    case Kind::Path: {
      s.points[0] = s.space == PathSpace::World ? t->Position() : t->LocalPosition();
      float total = 0.0f;
      // lengths[i] is the straight-line distance from the start to point i through the points
      // between. Points (0,0,0), (3,0,0) and (3,4,0) give 0, 3, 7.
      s.lengths.push_back(0.0f);
      for (std::size_t i = 1; i < s.points.size(); ++i) {
        total += Vec3::Distance(s.points[i - 1], s.points[i]);
        s.lengths.push_back(total);
      }
      break;
    }
    case Kind::Fade:
      // Without a getter the fade starts at its end value and so holds it throughout.
      s.ffrom = s.get ? s.get() : s.fto;
      break;
    case Kind::Value:
      break;
  }
}

void TweenManager::Apply(Slot& s, float e) {
  Transform* t = s.transform;
  const bool end = e == 1.0f;  // land exactly on the end value
  switch (s.kind) {
    case Kind::Move:
      t->SetPosition(end ? s.to : Vec3::Lerp(s.from, s.to, e));
      break;
    case Kind::LocalMove:
      t->SetLocalPosition(end ? s.to : Vec3::Lerp(s.from, s.to, e));
      break;
    case Kind::Rotate:
    case Kind::LookAt:
      t->SetRotation(end ? s.qto : Quat::Slerp(s.qfrom, s.qto, e));
      break;
    case Kind::LocalRotate:
      t->SetLocalRotation(end ? s.qto : Quat::Slerp(s.qfrom, s.qto, e));
      break;
    case Kind::Scale:
      t->SetLocalScale(end ? s.to : Vec3::Lerp(s.from, s.to, e));
      break;
    case Kind::Path: {
      const std::size_t n = s.points.size();
      Vec3 p = s.points.back();
      const float total = s.lengths.back();
      // A path given no points has only its start, and one whose points all coincide has total 0;
      // both stay on the last point and skip the division below.
      if (!end && n >= 2 && total > 0.0f) {
        // Progress is clamped, so a Back curve waits at the end of the path instead of running
        // past it.
        const float d = Mathf::Clamp01(e) * total;
        // With lengths 0, 3, 7 and e = 0.5, d is 3.5: the loop moves on to segment 2, and u = (3.5
        // - 3) / 4 = 0.125.
        std::size_t seg = 1;
        while (seg < n - 1 && s.lengths[seg] < d) ++seg;
        const float len = s.lengths[seg] - s.lengths[seg - 1];
        // len is 0 when the first two points coincide and d is 0; u = 1 then gives that same point
        // without dividing by zero.
        const float u = len > 0.0f ? (d - s.lengths[seg - 1]) / len : 1.0f;
        // The ends repeat themselves as the outer control points.
        const Vec3& p0 = s.points[seg >= 2 ? seg - 2 : 0];
        const Vec3& p1 = s.points[seg - 1];
        const Vec3& p2 = s.points[seg];
        const Vec3& p3 = s.points[seg + 1 < n ? seg + 1 : n - 1];
        p = CatmullRom(p0, p1, p2, p3, u);
      }
      if (s.space == PathSpace::World)
        t->SetPosition(p);
      else
        t->SetLocalPosition(p);
      break;
    }
    case Kind::Fade:
    case Kind::Value:
      // The unclamped lerp lets Back curves carry the value past either end.
      if (s.set) s.set(end ? s.fto : Mathf::LerpUnclamped(s.ffrom, s.fto, e));
      break;
  }
}

void TweenManager::Release(Slot& s) {
  s.used = false;
  // Makes all handles to the finished tween stale before the slot can be handed out again.
  ++s.generation;
  s.target = nullptr;
  s.transform = nullptr;
  s.get = nullptr;
  s.set = nullptr;
  s.onComplete = nullptr;
  --activeCount_;
}

void TweenManager::Finish(std::uint32_t index, bool complete) {
  Slot& s = *slots_[index];
  if (!s.used) return;
  if (complete) {
    // A tween still in its delay has no start values yet, and a LookAt gets its end rotation only
    // in Begin.
    if (!s.started) Begin(s);
    Apply(s, 1.0f);
  }
  // The callback may start tweens that reuse this very slot: take it out first.
  std::function<void()> callback = std::move(s.onComplete);
  Release(s);
  // The index goes back before the callback runs, so the first tween the callback makes takes this
  // very slot, under the new generation.
  free_.push_back(index);
  if (complete && callback) callback();
}

void TweenManager::Tick(FrameStage) {
  ++ticking_;
  // Fixed up front: slots added beyond it during the walk wait for the next tick.
  const std::size_t n = inUseEnd_;
  for (std::size_t i = 0; i < n; ++i) {
    Slot& s = *slots_[i];
    if (!s.used || s.bornThisTick) continue;
    if (s.transform && s.transform->GetGameObject().IsDestroyed()) {
      // Ends without completing, so neither the destroyed object nor the callback is touched.
      Finish(static_cast<std::uint32_t>(i), false);
      continue;
    }
    float dt = s.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (!s.started) {
      if (s.delay > 0.0f) {
        s.delay -= dt;
        if (s.delay > 0.0f) continue;
        // With 0.010 s left and a frame of 0.016 s, delay falls to -0.006 and the tween starts
        // 0.006 s in, so delays don't round up to whole frames.
        dt = -s.delay;  // the part of this frame after the wait ended
        s.delay = 0.0f;
      }
      Begin(s);
    }
    s.elapsed += dt;
    // Frames of 1/60 s add up in floats to a hair under whole seconds; a tween
    // within kEndSlack of its end has ended.
    const float t = s.duration > 0.0f && s.elapsed < s.duration - kEndSlack ? s.elapsed / s.duration : 1.0f;
    // Finish applies exactly 1 instead of the eased value. Nothing may use s after it, as the
    // callback may have put a new tween in the slot.
    if (t >= 1.0f)
      Finish(static_cast<std::uint32_t>(i), true);
    else
      Apply(s, Easing::Evaluate(s.ease, t));
  }
  // Only the outermost tick clears the marks; a tick run from inside a callback must leave them
  // for the walk still going on around it.
  if (--ticking_ == 0) {
    while (inUseEnd_ > 0 && !slots_[inUseEnd_ - 1]->used) --inUseEnd_;
    for (std::size_t i = 0; i < inUseEnd_; ++i) slots_[i]->bornThisTick = false;
  }
}

int TweenManager::Kill(const void* target, bool complete) {
  // Fades and values may be made with a null target; they are reached through their handle or
  // KillAll, not by a null passed here.
  if (!target) return 0;
  if (!complete) {
    // Without completing no callback runs, so nothing can start or kill
    // tweens under the walk, and no list of victims is needed (windows kill
    // their animations this way every time they open or close).
    int killed = 0;
    for (std::uint32_t i = 0; i < inUseEnd_; ++i) {
      if (slots_[i]->used && slots_[i]->target == target) {
        Finish(i, false);
        ++killed;
      }
    }
    return killed;
  }
  // Pick the victims first: a completion callback may start tweens on the
  // same target in freed slots, and those are not part of this kill.
  std::vector<Tween> victims;
  for (std::uint32_t i = 0; i < inUseEnd_; ++i) {
    const Slot& s = *slots_[i];
    if (s.used && s.target == target) victims.push_back(Tween(serial_, i, s.generation));
  }
  int killed = 0;
  for (const Tween& v : victims) {
    // An earlier callback may have killed this one already.
    if (!Resolve(v)) continue;
    Finish(v.index_, complete);
    ++killed;
  }
  return killed;
}

void TweenManager::KillAll(bool complete) {
  // Listed first for the same reason as in Kill: tweens started by the completion callbacks
  // survive.
  std::vector<Tween> victims;
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i]->used) victims.push_back(Tween(serial_, i, slots_[i]->generation));
  for (const Tween& v : victims)
    if (Resolve(v)) Finish(v.index_, complete);
}

int TweenManager::KillEverywhere(const void* target) {
  int killed = 0;
  // A kill without completing runs no callbacks, so the list cannot change under us.
  for (TweenManager* m : LiveManagers()) killed += m->Kill(target, false);
  return killed;
}

}  // namespace reaper
