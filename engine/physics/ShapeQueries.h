#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/base/Ray.h"
#include "engine/physics/Collider.h"

namespace reaper::ShapeQueries {

// Where a ray enters a shape. A ray that starts inside a shape does not hit
// it (it has no entry point); a ray that only grazes an edge does.
struct RayResult {
  float distance = 0;  // along the ray, world units
  Vec3 normal;         // surface normal at the entry, unit length
};
bool RayShape(const Ray& ray, const WorldShape& shape, float maxDistance, RayResult& out);

// Whether two shapes touch or overlap (touching counts).
bool Overlap(const WorldShape& a, const WorldShape& b);
// Whether the axis-aligned bounds meet; inline, for broad phases that test
// many pairs before the few exact tests.
inline bool BoundsOverlap(const WorldShape& a, const WorldShape& b) {
  return a.boundsMin.x <= b.boundsMax.x && b.boundsMin.x <= a.boundsMax.x && a.boundsMin.y <= b.boundsMax.y &&
         b.boundsMin.y <= a.boundsMax.y && a.boundsMin.z <= b.boundsMax.z && b.boundsMin.z <= a.boundsMax.z;
}

// Reads [x, y, z] at `key`; anything else gives `fallback`.
Vec3 ReadVec3(const nlohmann::json& object, std::string_view key, Vec3 fallback);

}  // namespace reaper::ShapeQueries
