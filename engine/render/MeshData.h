#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec3.h"

namespace reaper {

// Vertex of a lit mesh: position, the normal of its face (flat shading), the
// colour of its material (multiplied by the renderer's colour; alpha below 1
// makes the mesh see-through) and the light it gives off itself (added after
// lighting and fog, so lamps and ghosts glow in the dark).
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Color color = Color::White();
  Vec3 emissive{};
};

// Triangles as a plain vertex list (three per triangle, no sharing, so each
// face keeps its own normal). Triangles wind counter-clockwise as seen from
// outside, which is also how they appear on screen (see Mat4.h).
struct MeshData {
  std::vector<MeshVertex> vertices;
  Vec3 boundsMin;
  Vec3 boundsMax;
  // Some vertex has an alpha below 1: the mesh draws in the transparent pass.
  bool translucent = false;
  // For a mesh that holds several moving parts drawn at once (a model's
  // merged parts): the part each vertex belongs to, one per vertex. Empty
  // for a plain mesh, which is one part.
  std::vector<std::uint8_t> parts;

  // The built-in shapes, sized like level designers expect: "Box" (also
  // "Cube") 1 x 1 x 1; "Sphere" diameter 1; "Cylinder" and "Capsule"
  // diameter 1, height 2; "Cone" diameter 1, height 1, base at y = -0.5;
  // "Plane" 10 x 10 on the XZ plane facing up; "Quad" 1 x 1 on the XY plane
  // facing -Z (towards a camera looking along +Z). All centred on the
  // origin. Names are matched ignoring case; nullptr for an unknown name.
  static const MeshData* Primitive(std::string_view name);

  // Appends one triangle whose face looks along `outward`, fixing its winding.
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward);
  void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward);
  void ComputeBounds();
};

}  // namespace reaper
