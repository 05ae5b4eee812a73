#pragma once

#include <array>

#include "engine/base/Quat.h"
#include "engine/base/Vec3.h"

namespace reaper {

// A homogeneous point or vector for the projection maths (clip space).
struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr Vec3 Xyz() const { return {x, y, z}; }
  constexpr bool operator==(const Vec4&) const = default;
};

// A 4x4 float matrix stored column-major, as OpenGL reads it: element (row r,
// column c) is m[c * 4 + r], and Data() can go straight to glUniformMatrix4fv
// with transpose = GL_FALSE. Matrices act on column vectors: A * B applies B
// first, then A.
//
// Conventions match the world: left-handed, Y up, +Z forward. View space is
// the camera's own frame (x right, y up, +z in front of the camera), so it is
// left-handed too, and Perspective maps it to OpenGL clip space without any
// mirroring (NDC is also left-handed: x right, y up, z into the screen). The
// winding a triangle shows when looked at in the world is the winding it has
// on screen.
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Zero();
  // Builds from rows as written on paper (row-major arguments).
  static Mat4 FromRows(float r00, float r01, float r02, float r03, float r10, float r11, float r12, float r13,
                       float r20, float r21, float r22, float r23, float r30, float r31, float r32, float r33);

  static Mat4 Translate(Vec3 t);
  static Mat4 Rotate(Quat q);
  static Mat4 Scale(Vec3 s);
  // Translation * rotation * scale: scales, then rotates, then moves, like a
  // Transform's local placement.
  static Mat4 TRS(Vec3 translation, Quat rotation, Vec3 scale);

  // Perspective projection from view space (+z forward) to OpenGL clip space.
  // fovYDegrees: full vertical field of view, (0, 180). aspect: width / height.
  // Depth near..far (world units, 0 < near < far) maps to NDC z -1..1 and
  // clip w equals the view-space depth.
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
  // Orthographic projection of the view-space box to clip space; z near..far
  // maps to -1..1 (no mirroring, same handedness as Perspective).
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip);
  // World-to-view matrix of an eye at `eye` looking at `target`; `up` is kept
  // as close to up as possible (as Quat::LookRotation does).
  static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::Up());
  // World-to-view matrix of a camera placed at `position` with `rotation`
  // (scale plays no part in a view).
  static Mat4 View(Vec3 position, Quat rotation);

  float& At(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float At(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
  const float* Data() const { return m.data(); }
  float* Data() { return m.data(); }

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  bool operator==(const Mat4&) const = default;

  Mat4 Transposed() const;
  // General inverse. A singular matrix (determinant ~0) gives the identity
  // and `ok` false when asked.
  Mat4 Inverse(bool* ok = nullptr) const;
  float Determinant() const;

  // Point with w = 1, divided by the resulting w (use for projections too).
  Vec3 MultiplyPoint(Vec3 p) const;
  // Point with w = 1 for affine matrices: no division.
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  // Direction with w = 0: translation is ignored.
  Vec3 MultiplyVector(Vec3 v) const;
  Vec3 GetTranslation() const { return {m[12], m[13], m[14]}; }
};

}  // namespace reaper
