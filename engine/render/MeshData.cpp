/*
 * Generates the built-in shapes as flat-shaded triangle lists and holds the helpers that build
 * them. The generators only supply corners and a rough outward direction; AddTriangle settles
 * winding and normal, so corner order in the generators does not affect which way a face looks.
 * Finish adds the bounds once a shape is complete. Primitive builds the whole set on its first
 * call and afterwards hands out pointers to those shared copies.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/base/Mathf.h"

namespace reaper {
namespace {

constexpr int kSegments = 20;  // around the axis of round shapes
// Keep this even: MakeSphere splits the rings at kRings / 2, which must fall on the equator for
// the capsule's tube to meet both halves.
constexpr int kRings = 12;     // from pole to pole of spheres

// Angle 0 lies on +X and turns towards +Z. With radius 1 and height 0 the result doubles as a
// horizontal unit direction.
Vec3 OnCircle(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

MeshData MakeBox() {
  MeshData m;
  const float h = 0.5f;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    const Vec3 n = axes[a];
    // The other two axes follow by wrapping round: for Y (a = 1) u is Z and v is X.
    const Vec3 u = axes[(a + 1) % 3];
    const Vec3 v = axes[(a + 2) % 3];
    for (float side : {1.0f, -1.0f}) {
      const Vec3 c = n * (side * h);
      m.AddQuad(c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n * side);
    }
  }
  return m;
}

MeshData MakeSphere(float radius, float cylinderHalf) {
  // A sphere (cylinderHalf 0) or a capsule: the two hemispheres pulled apart
  // by 2 * cylinderHalf with a tube between them.
  MeshData m;
  // Ring 0 is the top pole, ring 6 of 12 the equator, where the circle has the full radius.
  // `shift` moves the point with its hemisphere.
  const auto point = [&](int ring, int seg, float shift) {
    const float theta = Mathf::kPi * static_cast<float>(ring) / kRings;  // 0 at the top pole
    const float phi = 2.0f * Mathf::kPi * static_cast<float>(seg) / kSegments;
    const float y = std::cos(theta) * radius;
    const float r = std::sin(theta) * radius;
    return OnCircle(phi, r, y + shift);
  };
  const Vec3 centreTop{0, cylinderHalf, 0};
  const Vec3 centreBottom{0, -cylinderHalf, 0};
  for (int ring = 0; ring < kRings; ++ring) {
    for (int seg = 0; seg < kSegments; ++seg) {
      const bool upper = ring < kRings / 2;
      const float shift = upper ? cylinderHalf : -cylinderHalf;
      const Vec3 a = point(ring, seg, shift), b = point(ring, seg + 1, shift);
      const Vec3 c = point(ring + 1, seg + 1, shift), d = point(ring + 1, seg, shift);
      // Measured from the centre of its own hemisphere, so the direction stays radial when a
      // capsule's halves are pulled apart.
      const Vec3 centre = upper ? centreTop : centreBottom;
      const Vec3 outward = ((a + b + c + d) * 0.25f - centre).Normalized();
      // At the top pole a and b are the same point, and at the bottom c and d nearly so; a quad
      // there would add a triangle without area.
      if (ring == 0) {
        m.AddTriangle(a, c, d, outward);
      } else if (ring == kRings - 1) {
        m.AddTriangle(a, b, c, outward);
      } else {
        m.AddQuad(a, b, c, d, outward);
      }
    }
  }
  // The tube joins the two equators. With radius 0.5 and cylinderHalf 0.5 it runs from y = -0.5 to
  // 0.5 and the caps reach -1 and 1, for a height of 2.
  if (cylinderHalf > 0.0f) {
    for (int seg = 0; seg < kSegments; ++seg) {
      const float p0 = 2.0f * Mathf::kPi * static_cast<float>(seg) / kSegments;
      const float p1 = 2.0f * Mathf::kPi * static_cast<float>(seg + 1) / kSegments;
      const Vec3 outward = OnCircle((p0 + p1) * 0.5f, 1.0f, 0.0f);
      m.AddQuad(OnCircle(p0, radius, cylinderHalf), OnCircle(p1, radius, cylinderHalf),
                OnCircle(p1, radius, -cylinderHalf), OnCircle(p0, radius, -cylinderHalf), outward);
    }
  }
  return m;
}

// Both shapes share the bottom disc, a fan round its centre. A cone then closes to one tip, while
// a cylinder adds a top disc and upright sides.
MeshData MakeCylinder(float radius, float halfHeight, bool cone) {
  MeshData m;
  const Vec3 top{0, halfHeight, 0};
  const Vec3 bottom{0, -halfHeight, 0};
  for (int seg = 0; seg < kSegments; ++seg) {
    const float p0 = 2.0f * Mathf::kPi * static_cast<float>(seg) / kSegments;
    const float p1 = 2.0f * Mathf::kPi * static_cast<float>(seg + 1) / kSegments;
    const Vec3 b0 = OnCircle(p0, radius, -halfHeight), b1 = OnCircle(p1, radius, -halfHeight);
    m.AddTriangle(bottom, b0, b1, {0, -1, 0});
    if (cone) {
      // The side leans inwards: its normal tilts up by the slope.
      const Vec3 mid = OnCircle((p0 + p1) * 0.5f, 1.0f, 0.0f);
      // Perpendicular to the slope: height times the horizontal direction, plus the radius
      // upwards. For radius 0.5 and height 1 that is 1 across to 0.5 up. It only picks the side;
      // the stored normal comes from the triangle itself.
      const Vec3 outward = Vec3{mid.x * 2.0f * halfHeight, radius, mid.z * 2.0f * halfHeight}.Normalized();
      m.AddTriangle(b0, b1, top, outward);
    } else {
      const Vec3 t0 = OnCircle(p0, radius, halfHeight), t1 = OnCircle(p1, radius, halfHeight);
      m.AddTriangle(top, t0, t1, {0, 1, 0});
      m.AddQuad(b0, b1, t1, t0, OnCircle((p0 + p1) * 0.5f, 1.0f, 0.0f));
    }
  }
  return m;
}

MeshData MakePlane(float size, bool quad) {
  MeshData m;
  const float h = size * 0.5f;
  if (quad) {
    m.AddQuad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1});
  } else {
    m.AddQuad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
  }
  return m;
}

MeshData Finish(MeshData m) {
  m.ComputeBounds();
  return m;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters because tolower is undefined for negative values, which
  // plain char can hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Only the sign of the dot product counts, so `outward` needs neither unit length nor precision.
// For (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1): with outward (0,0,-1) the order
// stays and the normal is (0,0,-1); with outward (0,0,1) b and c swap and the normal is (0,0,1).
void MeshData::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
  Vec3 n = Vec3::Cross(b - a, c - a);
  // Seen from outside, counter-clockwise on a left-handed screen means the
  // cross product points away from the viewer, i.e. against the outward side.
  if (Vec3::Dot(n, outward) > 0.0f) {
    std::swap(b, c);
    n = -n;
  }
  const Vec3 normal = (-n).Normalized();
  if (normal == Vec3::Zero()) return;  // degenerate (a pole): nothing to draw
  // Colour and emission keep their defaults, white and none, so the renderer's colour shows
  // unchanged.
  vertices.push_back({a, normal});
  vertices.push_back({b, normal});
  vertices.push_back({c, normal});
}

// Corners must follow each other round the edge, since the quad is split along the diagonal from a
// to c.
void MeshData::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
  AddTriangle(a, b, c, outward);
  AddTriangle(a, c, d, outward);
}

// Not kept up to date by AddTriangle, so call it after the last vertex. An empty mesh leaves the
// old bounds as they are.
void MeshData::ComputeBounds() {
  if (vertices.empty()) return;
  // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh that
  // lies away from it.
  boundsMin = boundsMax = vertices.front().position;
  for (const auto& v : vertices) {
    boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                 std::min(boundsMin.z, v.position.z)};
    boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                 std::max(boundsMax.z, v.position.z)};
  }
}

// The statics live until the program ends, so callers may keep the pointer and must not free it.
const MeshData* MeshData::Primitive(std::string_view name) {
  static const MeshData box = Finish(MakeBox());
  static const MeshData sphere = Finish(MakeSphere(0.5f, 0.0f));
  static const MeshData capsule = Finish(MakeSphere(0.5f, 0.5f));
  static const MeshData cylinder = Finish(MakeCylinder(0.5f, 1.0f, false));
  static const MeshData cone = Finish(MakeCylinder(0.5f, 0.5f, true));
  static const MeshData plane = Finish(MakePlane(10.0f, false));
  static const MeshData quad = Finish(MakePlane(1.0f, true));
  const std::string n = Lower(name);
  if (n == "box" || n == "cube") return &box;
  if (n == "sphere") return &sphere;
  if (n == "capsule") return &capsule;
  if (n == "cylinder") return &cylinder;
  if (n == "cone") return &cone;
  if (n == "plane") return &plane;
  if (n == "quad") return &quad;
  return nullptr;
}

}  // namespace reaper
