#pragma once

#include <vector>

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {

// A volume carved out of the walkable ground when the navigation mesh is
// built: agents path around its footprint, kept the build's agent radius away
// from it. Carving happens at build time only; an obstacle that moves or turns
// on later takes effect at the next NavMesh::Build.
//
// Template properties: "shape" ("Box" or "Cylinder"), "center" [x, y, z],
// "size" [x, y, z] (box), "radius" and "height" (cylinder), local units.
class NavMeshObstacle : public Component {
  REAPER_COMPONENT(NavMeshObstacle)

  enum class Shape { Box, Cylinder };

  Shape GetShape() const { return shape_; }
  void SetShape(Shape shape) { shape_ = shape; }
  // Middle of the volume in local units.
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center) { center_ = center; }
  // Box edge lengths in local units, each >= 0.
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size);
  // Cylinder radius (local units, >= 0, scaled by the larger of the x and z
  // scales) and height (local units, >= 0, scaled by y). The cylinder stands
  // upright whatever the rotation.
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);

  // The footprint seen from above as a convex polygon of world points (x, z
  // used; y is the bottom), and the world heights it spans. Box only; a
  // cylinder gives its centre line through WorldCylinder.
  void WorldFootprint(std::vector<Vec3>& polygon, float& bottom, float& top) const;
  // Centre of the cylinder's base in world space, world radius and height.
  void WorldCylinder(Vec3& baseCenter, float& radius, float& height) const;

  void Read(const nlohmann::json& properties) override;

 private:
  Shape shape_ = Shape::Box;
  Vec3 center_;
  Vec3 size_ = Vec3::One();
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace reaper
