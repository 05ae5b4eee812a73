/*
 * Checks the built-in shapes that MeshData::Primitive hands out by name. Each one is walked as a
 * plain triangle list, three vertices per face, and tested for its size, for unit normals that
 * point outward and for a winding that agrees with those normals. A second test covers the name
 * lookup itself.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshData.h"

namespace reaper::test {
namespace {

struct Shape {
  const char* name;
  Vec3 min;
  Vec3 max;
};

TEST(MeshData, PrimitivesHaveTheirSizeAndFacesLookOutwardWoundForTheScreen) {
  const Shape shapes[] = {
      {"Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},     {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"Capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}}, {"Cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
      {"Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},    {"Plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
      {"Quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    const MeshData* m = MeshData::Primitive(s.name);
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->vertices.empty());
    ASSERT_EQ(m->vertices.size() % 3, 0u);
    // Round shapes are built from flat triangles and may stop slightly short of the true radius,
    // hence the loose tolerance.
    EXPECT_NEAR(m->boundsMin.x, s.min.x, 0.02f);
    EXPECT_NEAR(m->boundsMin.y, s.min.y, 0.02f);
    EXPECT_NEAR(m->boundsMin.z, s.min.z, 0.02f);
    EXPECT_NEAR(m->boundsMax.x, s.max.x, 0.02f);
    EXPECT_NEAR(m->boundsMax.y, s.max.y, 0.02f);
    EXPECT_NEAR(m->boundsMax.z, s.max.z, 0.02f);
    const Vec3 centre = (m->boundsMin + m->boundsMax) * 0.5f;
    for (std::size_t i = 0; i < m->vertices.size(); i += 3) {
      const Vec3 a = m->vertices[i].position, b = m->vertices[i + 1].position, c = m->vertices[i + 2].position;
      // Only the first corner's normal is used to judge the whole triangle.
      const Vec3 n = m->vertices[i].normal;
      ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-3f);
      // Every shape is convex: a face's normal points away from the middle
      // (flat shapes face their one side).
      const Vec3 away = (a + b + c) / 3.0f - centre;
      // A face centred on the middle of the shape has no outward direction to compare with. For
      // Plane and Quad the other faces give a dot product of about 0, which passes whichever side
      // they face, so the checks after the loop pin that side.
      if (away.SqrMagnitude() > 1e-6f) {
        ASSERT_GT(Vec3::Dot(n, away), -1e-4f) << "triangle " << i / 3;
      }
      // Counter-clockwise seen from outside on a left-handed screen: the
      // cross product points into the shape.
      ASSERT_LT(Vec3::Dot(Vec3::Cross(b - a, c - a), n), 0.0f) << "triangle " << i / 3;
    }
  }
  EXPECT_EQ(MeshData::Primitive("Plane")->vertices[0].normal, Vec3(0, 1, 0));
  EXPECT_EQ(MeshData::Primitive("Quad")->vertices[0].normal, Vec3(0, 0, -1))
      << "a quad faces a camera looking along +Z";
}

TEST(MeshData, NamesIgnoreCaseAndUnknownOnesAreNull) {
  // These compare addresses: another spelling, or the alias "cube", must lead to the same mesh
  // object and not to an equal copy.
  EXPECT_EQ(MeshData::Primitive("cube"), MeshData::Primitive("Box"));
  EXPECT_EQ(MeshData::Primitive("SPHERE"), MeshData::Primitive("Sphere"));
  EXPECT_EQ(MeshData::Primitive("Teapot"), nullptr);
  EXPECT_EQ(MeshData::Primitive(""), nullptr);
}

}  // namespace
}  // namespace reaper::test
