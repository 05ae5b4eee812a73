#pragma once

#include <array>

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {

// Walkable ground for the navigation mesh: the top face of a box placed by the
// object's Transform (position, rotation and scale all apply). A flat ground
// is a box of height 0. Read when the mesh is built (NavMesh::Build); moving
// or resizing the ground afterwards changes nothing until the next build.
//
// Template properties: "center" [x, y, z] and "size" [x, y, z], local units.
class NavMeshSurface : public Component {
  REAPER_COMPONENT(NavMeshSurface)

  // Middle of the box in local units.
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center) { center_ = center; }
  // Edge lengths in local units, each >= 0; x and z span the walkable face.
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size);

  // Corners of the walkable face in world space, in turn around its edge.
  std::array<Vec3, 4> WorldCorners() const;

  void Read(const nlohmann::json& properties) override;

 private:
  Vec3 center_;
  Vec3 size_{10.0f, 0.0f, 10.0f};
};

}  // namespace reaper
