/*
 * Turns an obstacle's local box or cylinder into world-space shapes. The box path transforms eight
 * corners, takes their height range and reduces them to a convex outline in the x-z plane; the
 * cylinder path scales a radius and height and stays upright whatever the rotation. Both read the
 * Transform on every call and cache nothing. Sizes are clamped to zero or more on the way in, so
 * the half extents are never negative.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/nav/NavProperties.h"
#include "engine/scene/GameObject.h"

namespace reaper {
namespace {
// Above 0 when b lies left of the line from o to a, with x right and z up: o (0,0), a (1,0), b
// (1,1) gives 1. 0 means collinear or coincident.
float Cross2(Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

// Convex hull in the x-z plane (monotone chain); `points` is reordered.
void HullXZ(std::array<Vec3, 8>& points, std::vector<Vec3>& hull) {
  std::sort(points.begin(), points.end(), [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  hull.clear();
  hull.resize(points.size() * 2);
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  // The way back starts above the finished lower chain, so its pops cannot eat into it. Popping at
  // 0 also merges corners that share x and z: an upright box leaves four points, one flattened to
  // a line only two.
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross2(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k > 1 ? k - 1 : k);  // the last point repeats the first
}
}  // namespace

void NavMeshObstacle::SetSize(Vec3 size) {
  size_ = {std::max(0.0f, size.x), std::max(0.0f, size.y), std::max(0.0f, size.z)};
}

void NavMeshObstacle::SetRadius(float radius) { radius_ = std::max(0.0f, radius); }

void NavMeshObstacle::SetHeight(float height) { height_ = std::max(0.0f, height); }

void NavMeshObstacle::WorldFootprint(std::vector<Vec3>& polygon, float& bottom, float& top) const {
  const Transform& t = GetTransform();
  const Vec3 h = size_ * 0.5f;
  std::array<Vec3, 8> corners;
  // The bits of i pick the signs: 5 is +x, -y, +z. A tilt can make any corner the lowest, so all
  // eight are transformed.
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{center_.x + ((i & 1) ? h.x : -h.x), center_.y + ((i & 2) ? h.y : -h.y),
                     center_.z + ((i & 4) ? h.z : -h.z)};
    corners[static_cast<std::size_t>(i)] = t.TransformPoint(local);
  }
  bottom = corners[0].y;
  top = corners[0].y;
  for (const Vec3& c : corners) {
    bottom = std::min(bottom, c.y);
    top = std::max(top, c.y);
  }
  HullXZ(corners, polygon);
  for (Vec3& p : polygon) p.y = bottom;
}

void NavMeshObstacle::WorldCylinder(Vec3& baseCenter, float& radius, float& height) const {
  const Transform& t = GetTransform();
  const Vec3 scale = t.LossyScale();
  // The larger horizontal scale keeps the circle round: radius 0.5 under scale (2, 1, 3) becomes
  // 1.5.
  radius = radius_ * std::max(std::abs(scale.x), std::abs(scale.z));
  height = height_ * std::abs(scale.y);
  baseCenter = t.TransformPoint(center_);
  baseCenter.y -= height * 0.5f;
}

void NavMeshObstacle::Read(const nlohmann::json& properties) {
  if (auto it = properties.find("shape"); it != properties.end()) {
    const std::string shape = it->is_string() ? it->get<std::string>() : std::string();
    if (shape == "Box") {
      shape_ = Shape::Box;
    } else if (shape == "Cylinder") {
      shape_ = Shape::Cylinder;
    } else {
      Log::Error("NavMeshObstacle on " + GetGameObject().Name() +
                 ": property \"shape\" must be \"Box\" or \"Cylinder\"; it stays a box");
    }
  }
  NavProperties::ReadVec3(properties, "center", center_, *this);
  // Read into a copy so that SetSize clamps negative sides before they reach size_.
  Vec3 size = size_;
  NavProperties::ReadVec3(properties, "size", size, *this);
  SetSize(size);
  NavProperties::ReadFloat(properties, "radius", radius_, 0.0f, *this);
  NavProperties::ReadFloat(properties, "height", height_, 0.0f, *this);
}

}  // namespace reaper
