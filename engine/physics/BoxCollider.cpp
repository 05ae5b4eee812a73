/*
 * Places a box in the world from its local size and the object's Transform, giving oriented half
 * extents and the axis-aligned bounds around them. Both ways of changing the size end in
 * NoteShapeChange, so shapes kept for a live collider are known to be outdated.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/scene/GameObject.h"

namespace reaper {

void BoxCollider::SetSize(Vec3 s) {
  size_ = {std::max(0.0f, s.x), std::max(0.0f, s.y), std::max(0.0f, s.z)};
  NoteShapeChange();
}

WorldShape BoxCollider::ComputeWorldShape() const {
  const Transform& t = GetTransform();
  const Vec3 s = t.LossyScale();
  WorldShape w;
  w.kind = WorldShape::Kind::Box;
  w.center = t.TransformPoint(Center());
  w.rotation = t.Rotation();
  // The absolute value keeps the extents from going negative under a mirrored scale: size 2 at
  // scale -3 gives 3.
  w.halfExtents = {std::abs(size_.x * s.x) * 0.5f, std::abs(size_.y * s.y) * 0.5f, std::abs(size_.z * s.z) * 0.5f};
  // Bounds of the rotated box: each world axis gets the sum of the box axes'
  // projections onto it.
  const Vec3 ax = w.rotation * Vec3{w.halfExtents.x, 0, 0};
  const Vec3 ay = w.rotation * Vec3{0, w.halfExtents.y, 0};
  const Vec3 az = w.rotation * Vec3{0, 0, w.halfExtents.z};
  const Vec3 e{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x), std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
               std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
  w.boundsMin = w.center - e;
  w.boundsMax = w.center + e;
  return w;
}

void BoxCollider::Read(const nlohmann::json& p) {
  Collider::Read(p);
  if (!p.is_object()) return;
  if (p.contains("size")) {
    // The negative fallback marks a malformed value, so the one test below catches that as well as
    // negative entries.
    const Vec3 s = ShapeQueries::ReadVec3(p, "size", Vec3{-1, -1, -1});
    if (s.x < 0 || s.y < 0 || s.z < 0) {
      Log::Warning("BoxCollider: \"size\" must be three numbers >= 0; keeping the current size");
    } else {
      size_ = s;
      NoteShapeChange();
    }
  }
}

}  // namespace reaper
