#pragma once

#include "engine/base/Vec3.h"

namespace reaper {

class Collider;

// Where a ray entered a collider.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;          // world space
  Vec3 normal;         // unit surface normal at the point
  float distance = 0;  // from the ray's origin, world units
};

}  // namespace reaper
