#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Quat.h"

namespace reaper {
namespace {

// Euler angles turn about Z first, then X, then Y. The fast paths (angles
// left out when zero, small angles by series) must give the same rotation
// as the three turns made one by one.
TEST(QuatTest, EulerIsTheTurnsAboutZThenXThenY) {
  const Vec3 rows[] = {{0, 0, 3},     {0, 0, -0.01f}, {0, -45, 0},   {30, 0, 10},   {0.5f, 0, 0},  {180, 0, 0},
                       {0, 11.4f, 0}, {11.5f, 0, 0},  {-90, 270, 5}, {1e-6f, 0, 0}, {60, -30, 89}, {0, 0, 0}};
  for (const Vec3& d : rows) {
    const Quat expected =
        Quat::AngleAxis(d.y, Vec3::Up()) * Quat::AngleAxis(d.x, Vec3::Right()) * Quat::AngleAxis(d.z, Vec3::Forward());
    const Quat q = Quat::Euler(d);
    EXPECT_NEAR(std::abs(Quat::Dot(q, expected)), 1.0f, 1e-6f) << d.x << ", " << d.y << ", " << d.z;
    EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-6f) << "unit length for " << d.x << ", " << d.y << ", " << d.z;
    const Vec3 v{0.3f, -1.2f, 2.0f};
    const Vec3 a = q * v, b = expected * v;
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
  }
}

TEST(QuatTest, NormalizedHasUnitLengthAndAZeroQuaternionBecomesTheIdentity) {
  const Quat q = Quat{1, 2, -3, 4}.Normalized();
  EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-6f);
  EXPECT_NEAR(q.w / q.x, 4.0f, 1e-5f);
  EXPECT_EQ(Quat(0, 0, 0, 0).Normalized(), Quat::Identity());
}

}  // namespace
}  // namespace reaper
