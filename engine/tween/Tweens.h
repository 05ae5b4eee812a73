#pragma once

#include <vector>

#include "engine/tween/TweenManager.h"

namespace reaper {

// The tweens of TweenManager::Current(), for code far from the frame loop
// (windows, views). With no manager running, each call applies its end value
// at once, logs the error once, and returns Tween::Completed(), whose
// OnComplete runs at once: the game still reaches the same state.
namespace Tweens {
Tween Move(Transform& target, Vec3 worldTo, float duration);
Tween LocalMove(Transform& target, Vec3 localTo, float duration);
Tween Rotate(Transform& target, Quat worldTo, float duration);
Tween Rotate(Transform& target, Vec3 worldEulerDegrees, float duration);
Tween LocalRotate(Transform& target, Quat localTo, float duration);
Tween LookAt(Transform& target, Vec3 worldPoint, float duration);
Tween Scale(Transform& target, Vec3 localScaleTo, float duration);
Tween Scale(Transform& target, float uniformTo, float duration);
Tween Path(Transform& target, const std::vector<Vec3>& points, float duration, PathSpace space = PathSpace::World);
Tween Fade(const void* target, TweenManager::Getter get, TweenManager::Setter set, float to, float duration);
Tween FieldOfView(const void* target, TweenManager::Getter get, TweenManager::Setter set, float to, float duration);
Tween Value(const void* target, float from, float to, float duration, TweenManager::Setter set);
int Kill(const void* target, bool complete = false);
}  // namespace Tweens

}  // namespace reaper
