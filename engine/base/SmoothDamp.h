#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Vec3.h"

namespace reaper::Mathf {

// Glides `current` towards `target` like a critically damped spring: no
// overshoot for a still target, and `velocity` (units per second, kept by the
// caller between frames) carries the motion over when the target moves.
// smoothTime: roughly the seconds to reach the target (clamped to >= 1e-4).
// maxSpeed: units per second, infinity for no limit, <= 0 for no motion. deltaTime: seconds; 0
// leaves current and velocity as they are.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  if (deltaTime <= 0.0f) return current;
  smoothTime = std::max(1e-4f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Pade approximation of exp(-x), good to far below a frame's error.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // A negative (or NaN) limit stands still: it must neither reverse the
  // step nor give std::clamp bounds in the wrong order.
  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float limitedTarget = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = limitedTarget + (change + temp) * decay;
  // Never pass a target we were heading to.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  return SmoothDamp(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(), deltaTime);
}

// The same spring in three dimensions; maxSpeed limits the length of the
// step, not each axis.
inline Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  if (deltaTime <= 0.0f) return current;
  smoothTime = std::max(1e-4f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  // A negative (or NaN) limit stands still: it must neither reverse the
  // step nor give std::clamp bounds in the wrong order.
  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  const float sqr = change.SqrMagnitude();
  if (sqr > maxChange * maxChange) change = change * (maxChange / std::sqrt(sqr));
  const Vec3 limitedTarget = current - change;
  const Vec3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vec3 result = limitedTarget + (change + temp) * decay;
  if (Vec3::Dot(target - current, result - target) > 0.0f) {
    result = target;
    velocity = Vec3::Zero();
  }
  return result;
}

inline Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
  return SmoothDamp(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(), deltaTime);
}

}  // namespace reaper::Mathf
