/*
 * Sends each tween request to the current manager, or sets the end value directly and returns a
 * completed handle when there is none. The Euler, uniform scale and FieldOfView forms only convert
 * or pass on their arguments to a sibling overload, so the fallback is written once per kind of
 * tween.
 */
#include "engine/tween/Tweens.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"

namespace reaper::Tweens {
namespace {
TweenManager* Manager() {
  // Looked up on each call and not cached, so a manager created or destroyed between calls is
  // noticed.
  TweenManager* m = TweenManager::Current();
  // One flag serves all the functions for the life of the process, so a later spell without a
  // manager logs nothing more.
  static bool warned = false;
  if (!m && !warned) {
    warned = true;
    Log::Error("no TweenManager is running: tweens jump to their end values; create one next to the Engine");
  }
  return m;
}
}  // namespace

Tween Move(Transform& target, Vec3 worldTo, float duration) {
  if (auto* m = Manager()) return m->Move(target, worldTo, duration);
  target.SetPosition(worldTo);
  return Tween::Completed();
}

Tween LocalMove(Transform& target, Vec3 localTo, float duration) {
  if (auto* m = Manager()) return m->LocalMove(target, localTo, duration);
  target.SetLocalPosition(localTo);
  return Tween::Completed();
}

Tween Rotate(Transform& target, Quat worldTo, float duration) {
  if (auto* m = Manager()) return m->Rotate(target, worldTo, duration);
  target.SetRotation(worldTo);
  return Tween::Completed();
}

Tween Rotate(Transform& target, Vec3 worldEulerDegrees, float duration) {
  return Rotate(target, Quat::Euler(worldEulerDegrees), duration);
}

Tween LocalRotate(Transform& target, Quat localTo, float duration) {
  if (auto* m = Manager()) return m->LocalRotate(target, localTo, duration);
  target.SetLocalRotation(localTo);
  return Tween::Completed();
}

Tween LookAt(Transform& target, Vec3 worldPoint, float duration) {
  if (auto* m = Manager()) return m->LookAt(target, worldPoint, duration);
  target.LookAt(worldPoint);
  return Tween::Completed();
}

Tween Scale(Transform& target, Vec3 localScaleTo, float duration) {
  if (auto* m = Manager()) return m->Scale(target, localScaleTo, duration);
  target.SetLocalScale(localScaleTo);
  return Tween::Completed();
}

Tween Scale(Transform& target, float uniformTo, float duration) {
  return Scale(target, Vec3{uniformTo, uniformTo, uniformTo}, duration);
}

Tween Path(Transform& target, const std::vector<Vec3>& points, float duration, PathSpace space) {
  if (auto* m = Manager()) return m->Path(target, points, duration, space);
  // back() on an empty vector is undefined, so an empty path leaves the target where it is. Points
  // A, B, C put it straight on C.
  if (!points.empty()) {
    if (space == PathSpace::World)
      target.SetPosition(points.back());
    else
      target.SetLocalPosition(points.back());
  }
  return Tween::Completed();
}

Tween Fade(const void* target, TweenManager::Getter get, TweenManager::Setter set, float to, float duration) {
  // The moves happen only on the branch that returns, so the fallback below still holds a usable
  // setter.
  if (auto* m = Manager()) return m->Fade(target, std::move(get), std::move(set), to, duration);
  // Calling an empty std::function throws, hence the test. The getter is not run, as the end value
  // does not depend on the start.
  if (set) set(to);
  return Tween::Completed();
}

Tween FieldOfView(const void* target, TweenManager::Getter get, TweenManager::Setter set, float to, float duration) {
  return Fade(target, std::move(get), std::move(set), to, duration);
}

Tween Value(const void* target, float from, float to, float duration, TweenManager::Setter set) {
  if (auto* m = Manager()) return m->Value(target, from, to, duration, std::move(set));
  // A value going from 0 to 1 calls the setter once, with 1; the start value is not sent.
  if (set) set(to);
  return Tween::Completed();
}

int Kill(const void* target, bool complete) {
  // Asks Current() directly and not Manager(), because killing with no manager running is a
  // harmless no-op that should not log the error.
  TweenManager* m = TweenManager::Current();
  return m ? m->Kill(target, complete) : 0;
}

}  // namespace reaper::Tweens
