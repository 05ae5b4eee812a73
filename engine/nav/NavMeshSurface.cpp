/*
 * Turns a box in local units into the four world corners of its top face. Sizes set by callers and
 * sizes read from templates pass through the same clamp.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/nav/NavProperties.h"
#include "engine/scene/GameObject.h"

namespace reaper {

void NavMeshSurface::SetSize(Vec3 size) {
  size_ = {std::max(0.0f, size.x), std::max(0.0f, size.y), std::max(0.0f, size.z)};
}

std::array<Vec3, 4> NavMeshSurface::WorldCorners() const {
  const Transform& t = GetTransform();
  const Vec3 h = size_ * 0.5f;
  const float top = center_.y + h.y;
  return {t.TransformPoint({center_.x - h.x, top, center_.z - h.z}),
          t.TransformPoint({center_.x + h.x, top, center_.z - h.z}),
          t.TransformPoint({center_.x + h.x, top, center_.z + h.z}),
          t.TransformPoint({center_.x - h.x, top, center_.z + h.z})};
}

void NavMeshSurface::Read(const nlohmann::json& properties) {
  NavProperties::ReadVec3(properties, "center", center_, *this);
  // A copy goes through SetSize, so [-4, 0, 6] is stored as (0, 0, 6); when the key is absent or
  // refused, the current size is written back.
  Vec3 size = size_;
  NavProperties::ReadVec3(properties, "size", size, *this);
  SetSize(size);
}

}  // namespace reaper
