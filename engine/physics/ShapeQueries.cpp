/*
 * Answers geometric questions about shapes already placed in the world: where a ray enters one,
 * and whether two of them overlap. RayShape and Overlap pick the test by shape kind, and Overlap
 * first drops pairs whose bounds do not meet, sparing them the costlier exact test. RayBox and
 * SphereBox move the problem into the box's own axes, where its faces line up with the
 * coordinates. ReadVec3 stands apart and parses template vectors.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/JsonNumber.h"

namespace reaper::ShapeQueries {
namespace {

// Solves t*t + 2*b*t + c = 0 for the nearer root, which needs a unit direction. Aimed from 5 units
// away at the centre of a sphere of radius 1: b = -5, c = 24, disc = 1, so t = 5 - 1 = 4.
bool RaySphere(const Ray& ray, const WorldShape& s, float maxDistance, RayResult& out) {
  const Vec3 oc = ray.origin - s.center;
  const float c = oc.SqrMagnitude() - s.radius * s.radius;
  if (c < 0.0f) return false;  // starts inside
  const float b = Vec3::Dot(oc, ray.direction);
  if (b > 0.0f) return false;  // pointing away
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  const float t = -b - std::sqrt(disc);
  if (t > maxDistance) return false;
  out.distance = std::max(t, 0.0f);
  out.normal = (ray.GetPoint(out.distance) - s.center).Normalized();
  return true;
}

// Slab test: the ray is in the box while it is between the faces of all three axes, so the latest
// entry must not come after the earliest exit. With half extent 1, starting at x = -5 along +x,
// that axis gives entry 4 and exit 6.
bool RayBox(const Ray& ray, const WorldShape& s, float maxDistance, RayResult& out) {
  const Quat inv = s.rotation.Inverse();
  const Vec3 o = inv * (ray.origin - s.center);
  const Vec3 d = inv * ray.direction;
  const float oa[3] = {o.x, o.y, o.z};
  const float da[3] = {d.x, d.y, d.z};
  const float ha[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // The ray runs parallel to this pair of faces: there is no usable divisor, and a start outside
    // the slab can never come in.
    if (std::abs(da[i]) < 1e-9f) {
      if (oa[i] < -ha[i] || oa[i] > ha[i]) return false;
      continue;
    }
    float t0 = (-ha[i] - oa[i]) / da[i];
    float t1 = (ha[i] - oa[i]) / da[i];
    float sign = -1.0f;  // entering through the negative face
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = i;
      enterSign = sign;
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  if (enterAxis < 0 || tEnter < 0.0f) return false;  // starts inside or behind
  if (tEnter > maxDistance) return false;
  Vec3 n{};
  (enterAxis == 0 ? n.x : enterAxis == 1 ? n.y : n.z) = enterSign;
  out.distance = tEnter;
  out.normal = s.rotation * n;
  return true;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
  const float r = a.radius + b.radius;
  return (a.center - b.center).SqrMagnitude() <= r * r;
}

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
  // In box axes, clamping the sphere's centre to the extents gives the box point nearest to it. A
  // centre at (3, 0, 0) with half extents of 1 clamps to (1, 0, 0), so a radius of 2 just touches
  // and counts as overlap.
  const Vec3 p = box.rotation.Inverse() * (sphere.center - box.center);
  const Vec3 h = box.halfExtents;
  const Vec3 q{std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
  return (p - q).SqrMagnitude() <= sphere.radius * sphere.radius;
}

// Separating axis test over the 15 candidate axes of two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  const Vec3 au[3] = {a.rotation * Vec3::Right(), a.rotation * Vec3::Up(), a.rotation * Vec3::Forward()};
  const Vec3 bu[3] = {b.rotation * Vec3::Right(), b.rotation * Vec3::Up(), b.rotation * Vec3::Forward()};
  const float ae[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float be[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  float r[3][3], absR[3][3];
  constexpr float kEps = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vec3::Dot(au[i], bu[j]);
      // Nearly parallel edges have a cross product close to zero; the small addition keeps
      // rounding from showing a false gap on such an axis.
      absR[i][j] = std::abs(r[i][j]) + kEps;
    }
  const Vec3 d = b.center - a.center;
  const float t[3] = {Vec3::Dot(d, au[0]), Vec3::Dot(d, au[1]), Vec3::Dot(d, au[2])};
  for (int i = 0; i < 3; ++i) {
    const float rb = be[0] * absR[i][0] + be[1] * absR[i][1] + be[2] * absR[i][2];
    if (std::abs(t[i]) > ae[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ae[0] * absR[0][j] + ae[1] * absR[1][j] + ae[2] * absR[2][j];
    // The offset between centres is held in a's axes, so its projection onto b's axis is rebuilt
    // through r.
    const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(tj) > ra + be[j]) return false;
  }
  // Axes from crossing an edge of a with an edge of b. They are not normalised: both sides of the
  // comparison carry the same length factor.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ae[i1] * absR[i2][j] + ae[i2] * absR[i1][j];
      const float rb = be[j1] * absR[i][j2] + be[j2] * absR[i][j1];
      const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::abs(tl) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

bool RayShape(const Ray& ray, const WorldShape& shape, float maxDistance, RayResult& out) {
  return shape.kind == WorldShape::Kind::Sphere ? RaySphere(ray, shape, maxDistance, out)
                                                : RayBox(ray, shape, maxDistance, out);
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
  if (!BoundsOverlap(a, b)) return false;
  using K = WorldShape::Kind;
  if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b);
  if (a.kind == K::Sphere) return SphereBox(a, b);
  if (b.kind == K::Sphere) return SphereBox(b, a);
  return BoxBox(a, b);
}

Vec3 ReadVec3(const nlohmann::json& object, std::string_view key, Vec3 fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find(std::string(key));
  if (it == object.end() || !it->is_array() || it->size() != 3) return fallback;
  // One bad element rejects the whole vector, so the result never mixes read and fallback values.
  for (const auto& e : *it)
    if (!e.is_number()) return fallback;
  return {JsonNumber::ToFloat((*it)[0]), JsonNumber::ToFloat((*it)[1]), JsonNumber::ToFloat((*it)[2])};
}

}  // namespace reaper::ShapeQueries
