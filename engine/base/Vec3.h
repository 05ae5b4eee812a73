/*
 * Supplies the vector arithmetic that the quaternion, matrix, ray and damping code builds on.
 * Operations work on copies and return new values, except the compound assignments, which change
 * the vector in place. Length-based helpers all go through SqrMagnitude, and the near-zero cutoffs
 * keep them from dividing by zero.
 */
#pragma once

#include <cmath>

namespace reaper {

// A 3D vector in floats. World space is left-handed with Y up and Z forward,
// so that angles and directions read the way level designers wrote them.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;

  // Skips the square root, so compare it with a squared limit: a length of 1e-5 is 1e-10 here.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vec3 Normalized() const {
    const float m = Magnitude();
    // Too short to have a direction gives zero, not NaN; Quat::LookRotation tests for that zero.
    return m > 1e-5f ? *this / m : Zero();
  }

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping the arguments negates the result: Cross(Up(), Forward()) is
  // Right().
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  // t is not clamped, so 1.5 lands half the distance beyond b.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // Moves from `current` towards `target` by at most `maxDelta` world units.
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = d.Magnitude();
    // Returning target itself makes arrival exact, so == can detect it: with maxDelta 3, x goes 0,
    // 3, 6, 9, 10 towards 10. The second test guards the division when maxDelta is negative, which
    // otherwise steps away from target.
    if (dist <= maxDelta || dist < 1e-6f) return target;
    return current + d / dist * maxDelta;
  }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace reaper
