#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNumber.h"

namespace reaper {

WorldShape SphereCollider::ComputeWorldShape() const {
  // A sphere has no axes: its rotation is left at identity and never read.
  WorldShape w;
  PlaceInto(w);
  return w;
}

void SphereCollider::PlaceInto(WorldShape& w) const {
  const Transform& t = GetTransform();
  const Transform* parent = t.Parent();
  // An object that neither turns nor scales against its parent (a
  // character's feet) is placed through the parent: the parent's world
  // placement is usually at hand (the character moved and was asked where it
  // is already), the feet's own would be worked out for this call alone.
  const bool throughParent = parent && t.LocalRotation() == Quat::Identity() && t.LocalScale() == Vec3::One();
  const Vec3 s = throughParent ? parent->LossyScale() : t.LossyScale();
  w.kind = WorldShape::Kind::Sphere;
  w.center = throughParent ? parent->TransformPoint(Center() + t.LocalPosition()) : t.TransformPoint(Center());
  w.radius = radius_ * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  const Vec3 r{w.radius, w.radius, w.radius};
  w.boundsMin = w.center - r;
  w.boundsMax = w.center + r;
}

void SphereCollider::Read(const nlohmann::json& p) {
  Collider::Read(p);
  if (!p.is_object()) return;
  if (auto it = p.find("radius"); it != p.end()) {
    if (it->is_number() && JsonNumber::ToFloat(*it) >= 0.0f) {
      radius_ = JsonNumber::ToFloat(*it);
      NoteShapeChange();
    } else {
      Log::Warning("SphereCollider: \"radius\" must be a number >= 0; keeping " + std::to_string(radius_));
    }
  }
}

}  // namespace reaper
