/*
 * Builds, combines and inverts the 4x4 matrices that place, view and project points. Most builders
 * hand their values to FromRows, so the formulas read as on paper while storage stays column by
 * column; Translate, Scale and TRS write storage slots directly. A point taken through Perspective
 * * View * TRS meets TRS first, and MultiplyPoint finishes with the divide by w. Determinant and
 * Inverse both work from the 2x2 minors of ComputeMinors.
 */
#include "engine/base/Mat4.h"

#include <cmath>

#include "engine/base/Mathf.h"

namespace reaper {

Mat4 Mat4::Zero() {
  Mat4 r;
  // A default Mat4 is the identity, so the ones on the diagonal have to be cleared.
  r.m.fill(0.0f);
  return r;
}

Mat4 Mat4::FromRows(float r00, float r01, float r02, float r03, float r10, float r11, float r12, float r13, float r20,
                    float r21, float r22, float r23, float r30, float r31, float r32, float r33) {
  Mat4 r;
  // Lists one column after another, so r03, the x translation, lands in m[12].
  r.m = {r00, r10, r20, r30, r01, r11, r21, r31, r02, r12, r22, r32, r03, r13, r23, r33};
  return r;
}

Mat4 Mat4::Translate(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

// Needs a unit quaternion; any other length would distort the result. A 90 degree yaw, (0, 0.707,
// 0, 0.707), has yy = wy = 0.5, so the top row becomes 0, 0, 1 and +Z turns to +X.
Mat4 Mat4::Rotate(Quat q) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return FromRows(1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy), 0,  //
                  2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx), 0,  //
                  2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy), 0,  //
                  0, 0, 0, 1);
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Mat4 Mat4::TRS(Vec3 translation, Quat rotation, Vec3 scale) {
  Mat4 r = Rotate(rotation);
  // Scaling the columns equals Rotate * Scale without a full product. Scaling rows instead would
  // apply the scale after the rotation.
  for (int row = 0; row < 3; ++row) {
    r.At(row, 0) *= scale.x;
    r.At(row, 1) *= scale.y;
    r.At(row, 2) *= scale.z;
  }
  r.m[12] = translation.x;
  r.m[13] = translation.y;
  r.m[14] = translation.z;
  return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
  const float f = 1.0f / std::tan(fovYDegrees * Mathf::kDeg2Rad * 0.5f);
  // near and far must differ, as range is a divisor. With near 1 and far 3 the depth row is 2z -
  // 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. The last row copies z into w for that
  // divide.
  const float range = farClip - nearClip;
  return FromRows(f / aspect, 0, 0, 0,                                                     //
                  0, f, 0, 0,                                                              //
                  0, 0, (farClip + nearClip) / range, -2.0f * farClip * nearClip / range,  //
                  0, 0, 1, 0);
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip) {
  // Each extent is a divisor, so opposite sides must differ. With left 0 and right 4, x maps to
  // 0.5x - 1, which runs from -1 to 1.
  const float w = right - left, h = top - bottom, d = farClip - nearClip;
  return FromRows(2.0f / w, 0, 0, -(right + left) / w,  //
                  0, 2.0f / h, 0, -(top + bottom) / h,  //
                  0, 0, 2.0f / d, -(farClip + nearClip) / d, 0, 0, 0, 1);
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
  // The inverse of a rigid placement: transposed rotation, then the negated
  // position expressed in the camera's axes.
  const Vec3 r = rotation * Vec3::Right();
  const Vec3 u = rotation * Vec3::Up();
  const Vec3 f = rotation * Vec3::Forward();
  // Each row measures distance along one camera axis. An unrotated camera at (0, 0, -10) gets +10
  // in the third row, so the world origin lies at view depth 10.
  return FromRows(r.x, r.y, r.z, -Vec3::Dot(r, position),  //
                  u.x, u.y, u.z, -Vec3::Dot(u, position),  //
                  f.x, f.y, f.z, -Vec3::Dot(f, position),  //
                  0, 0, 0, 1);
}

// When eye equals target, LookRotation returns the identity and the view only translates.
Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) { return View(eye, Quat::LookRotation(target - eye, up)); }

Mat4 Mat4::operator*(const Mat4& o) const {
  // The product is built in a separate matrix, so a = a * b never reads a cell already
  // overwritten.
  Mat4 r = Zero();
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
      r.At(row, c) = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Mat4 Mat4::Transposed() const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r.At(row, c) = At(c, row);
  return r;
}

namespace {
// Cofactor expansion over the 2x2 minors of the lower and upper halves.
struct Minors {
  // The s values come from rows 0 and 1, the c values from rows 2 and 3. Equal numbers use equal
  // column pairs: 0 is columns 0 and 1, 5 is columns 2 and 3.
  float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
};
Minors ComputeMinors(const Mat4& a) {
  auto e = [&a](int r, int c) { return a.At(r, c); };
  Minors n{};
  n.s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  n.s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  n.s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  n.s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  n.s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  n.s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  n.c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  n.c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  n.c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  n.c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  n.c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  n.c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  return n;
}
}  // namespace

float Mat4::Determinant() const {
  const Minors n = ComputeMinors(*this);
  // Each s meets the c of the two columns it leaves out, so the numbers in a product add up to 5.
  // The signs follow the column order and must stay as they are.
  return n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
}

Mat4 Mat4::Inverse(bool* ok) const {
  const Minors n = ComputeMinors(*this);
  const float det = n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
  // The limit is absolute, not relative to the elements: a uniform scale of 0.00005 has
  // determinant 1.25e-13 and counts as singular.
  if (std::abs(det) < 1e-12f) {
    if (ok) *ok = false;
    return Identity();
  }
  if (ok) *ok = true;
  const float inv = 1.0f / det;
  auto e = [this](int r, int c) { return At(r, c); };
  // These are the cofactors already transposed, so entry (row, column) leaves out that column and
  // row of the source. The first two columns use the c minors, the last two the s minors.
  return FromRows((e(1, 1) * n.c5 - e(1, 2) * n.c4 + e(1, 3) * n.c3) * inv,
                  (-e(0, 1) * n.c5 + e(0, 2) * n.c4 - e(0, 3) * n.c3) * inv,
                  (e(3, 1) * n.s5 - e(3, 2) * n.s4 + e(3, 3) * n.s3) * inv,
                  (-e(2, 1) * n.s5 + e(2, 2) * n.s4 - e(2, 3) * n.s3) * inv,

                  (-e(1, 0) * n.c5 + e(1, 2) * n.c2 - e(1, 3) * n.c1) * inv,
                  (e(0, 0) * n.c5 - e(0, 2) * n.c2 + e(0, 3) * n.c1) * inv,
                  (-e(3, 0) * n.s5 + e(3, 2) * n.s2 - e(3, 3) * n.s1) * inv,
                  (e(2, 0) * n.s5 - e(2, 2) * n.s2 + e(2, 3) * n.s1) * inv,

                  (e(1, 0) * n.c4 - e(1, 1) * n.c2 + e(1, 3) * n.c0) * inv,
                  (-e(0, 0) * n.c4 + e(0, 1) * n.c2 - e(0, 3) * n.c0) * inv,
                  (e(3, 0) * n.s4 - e(3, 1) * n.s2 + e(3, 3) * n.s0) * inv,
                  (-e(2, 0) * n.s4 + e(2, 1) * n.s2 - e(2, 3) * n.s0) * inv,

                  (-e(1, 0) * n.c3 + e(1, 1) * n.c1 - e(1, 2) * n.c0) * inv,
                  (e(0, 0) * n.c3 - e(0, 1) * n.c1 + e(0, 2) * n.c0) * inv,
                  (-e(3, 0) * n.s3 + e(3, 1) * n.s1 - e(3, 2) * n.s0) * inv,
                  (e(2, 0) * n.s3 - e(2, 1) * n.s1 + e(2, 2) * n.s0) * inv);
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  const Vec4 r = *this * Vec4(p, 1.0f);
  // Keeps a point on the camera plane from dividing by zero. A clearly negative w, from a point
  // behind the camera, is still used as it is.
  const float w = std::abs(r.w) > 1e-12f ? r.w : 1e-12f;
  return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
  // The bottom row is never read, so a perspective matrix needs MultiplyPoint instead.
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  // Scale still applies, so a unit direction may come out with another length.
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

}  // namespace reaper
