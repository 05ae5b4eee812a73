#pragma once

#include "engine/base/Vec3.h"

namespace reaper {

// A half line in world space. `direction` is unit length when made by the
// camera or the constructor; keep it so when building one by hand, ray-cast
// distances are measured along it.
struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::Forward();

  constexpr Ray() = default;
  Ray(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace reaper
