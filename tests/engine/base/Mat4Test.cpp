/*
 * Pins down the matrix conventions that other code relies on: column vectors, +Z as forward,
 * angles in degrees and clip depth from -1 to 1. Most checks send points through a matrix and
 * compare them with hand-worked positions or with the same turn done by a quaternion; inverses are
 * checked by multiplying back to the identity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Mat4.h"

namespace reaper {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The tolerance is absolute per element; products of a matrix and its inverse pass a looser one
// because rounding adds up.
void ExpectIdentity(const Mat4& m, float eps = 1e-5f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.At(r, c), r == c ? 1.0f : 0.0f, eps) << r << "," << c;
}

TEST(Mat4Test, StorageIsColumnMajorWithTranslationInTheLastColumn) {
  const Mat4 t = Mat4::Translate({1, 2, 3});
  // The index is column * 4 + row, so the x translation at row 0, column 3 lands at 12.
  EXPECT_FLOAT_EQ(t.Data()[12], 1.0f);
  EXPECT_FLOAT_EQ(t.Data()[13], 2.0f);
  EXPECT_FLOAT_EQ(t.Data()[14], 3.0f);
  EXPECT_FLOAT_EQ(t.At(0, 3), 1.0f);
  const Mat4 rows = Mat4::FromRows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  EXPECT_FLOAT_EQ(rows.Data()[1], 5.0f);  // row 1, column 0
  EXPECT_FLOAT_EQ(rows.At(2, 3), 12.0f);
}

TEST(Mat4Test, ProductAppliesTheRightOperandFirst) {
  const Mat4 move = Mat4::Translate({10, 0, 0});
  // This turn takes +Z to +X and +X to -Z.
  const Mat4 turn = Mat4::Rotate(Quat::Euler(0, 90, 0));
  // Turn first: forward becomes +X, then move along X.
  ExpectNear((move * turn).MultiplyPoint({0, 0, 1}), {11, 0, 0});
  // Move first, then turn the moved point about the origin: (10,0,1) -> (1,0,-10).
  ExpectNear((turn * move).MultiplyPoint({0, 0, 1}), {1, 0, -10});
}

TEST(Mat4Test, RotationAgreesWithQuaternion) {
  // Covers single axes, a combined turn and an axis that isn't of unit length.
  const Quat qs[] = {Quat::Euler(30, 0, 0), Quat::Euler(0, 45, 0), Quat::Euler(10, 200, -35),
                     Quat::AngleAxis(77, {1, 2, 3})};
  const Vec3 v{0.3f, -1.2f, 2.5f};
  for (const Quat& q : qs) ExpectNear(Mat4::Rotate(q).MultiplyVector(v), q * v);
}

TEST(Mat4Test, TrsScalesThenRotatesThenMoves) {
  const Quat q = Quat::Euler(0, 90, 0);
  const Mat4 m = Mat4::TRS({1, 2, 3}, q, {2, 3, 4});
  // Worked through: (2, 3, 4) turns to (4, 3, -2), and the move makes it (5, 5, 1).
  ExpectNear(m.MultiplyPoint({1, 1, 1}), Vec3{1, 2, 3} + q * Vec3{2, 3, 4});
  // Directions ignore the translation: (0, 0, 4) just turns to (4, 0, 0).
  ExpectNear(m.MultiplyVector({0, 0, 1}), q * Vec3{0, 0, 4});
}

TEST(Mat4Test, InverseUndoesGeneralMatrices) {
  // The perspective matrix and the last one (determinant 4) have a bottom row other than 0, 0, 0,
  // 1, so an inverse that handles only rotation, scale and translation would fail here.
  const Mat4 cases[] = {Mat4::TRS({4, -2, 7}, Quat::Euler(15, 70, -20), {2, 0.5f, 3}),
                        Mat4::Perspective(60, 0.5625f, 0.3f, 1000), Mat4::View({1, 9, -12}, Quat::Euler(40, 10, 0)),
                        Mat4::FromRows(2, 0, 0, 1, 0, 3, 1, 0, 1, 0, 1, 0, 0, 2, 0, 1)};
  for (const Mat4& m : cases) {
    bool ok = false;
    const Mat4 inv = m.Inverse(&ok);
    EXPECT_TRUE(ok);
    ExpectIdentity(m * inv, 1e-4f);
    ExpectIdentity(inv * m, 1e-4f);
  }
}

TEST(Mat4Test, SingularMatrixReportsFailure) {
  // Starts as true so that a flag left untouched fails the test.
  bool ok = true;
  // Flattening Y makes the determinant 0. The result is then the identity, so a caller that
  // ignores the flag gets no infinities.
  const Mat4 inv = Mat4::Scale({1, 0, 1}).Inverse(&ok);
  EXPECT_FALSE(ok);
  ExpectIdentity(inv);
  EXPECT_NEAR(Mat4::Scale({2, 3, 4}).Determinant(), 24.0f, 1e-5f);
}

TEST(Mat4Test, PerspectiveMapsClipPlanesToNdcDepthAndKeepsHandedness) {
  const float n = 0.5f, f = 100.0f;
  const Mat4 p = Mat4::Perspective(90, 2.0f, n, f);
  // MultiplyPoint has to divide by w: at the near plane clip z is -0.5 and w is 0.5, giving -1.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, n}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, f}).z, 1.0f, 1e-4f);
  // Clip w is the view depth.
  EXPECT_FLOAT_EQ((p * Vec4(0, 0, 7, 1)).w, 7.0f);
  // At depth 10 with 90 degrees the frustum's top is y = 10, its right edge x = 20.
  ExpectNear(p.MultiplyPoint({20, 10, 10}), {1, 1, p.MultiplyPoint({0, 0, 10}).z});
  // Right stays right and up stays up: no mirroring.
  EXPECT_GT(p.MultiplyPoint({1, 0, 5}).x, 0.0f);
  EXPECT_GT(p.MultiplyPoint({0, 1, 5}).y, 0.0f);
}

TEST(Mat4Test, OrthographicMapsTheBoxToTheUnitCube) {
  const Mat4 o = Mat4::Orthographic(0, 750, 0, 1334, -1, 1);
  // Depth keeps its sign, unlike with glOrtho, which would send z = -1 to +1 for this range.
  ExpectNear(o.MultiplyPoint({0, 0, -1}), {-1, -1, -1});
  ExpectNear(o.MultiplyPoint({750, 1334, 1}), {1, 1, 1});
  ExpectNear(o.MultiplyPoint({375, 667, 0}), {0, 0, 0});
}

TEST(Mat4Test, LookAtPutsTheTargetStraightAheadAtItsDistance) {
  const Vec3 eye{3, 10, -8}, target{-2, 0, 5};
  const Mat4 v = Mat4::LookAt(eye, target);
  // The offset (-5, -10, 13) has length sqrt(294), about 17.15, and all of it must end up on +Z.
  ExpectNear(v.MultiplyPoint(target), {0, 0, Vec3::Distance(eye, target)});
  ExpectNear(v.MultiplyPoint(eye), {0, 0, 0});
  // World up stays on the upper half of the view.
  EXPECT_GT(v.MultiplyVector(Vec3::Up()).y, 0.0f);
  // An eye looking along +Z with no turn is a pure translation.
  const Mat4 plain = Mat4::LookAt({0, 0, -5}, {0, 0, 0});
  ExpectNear(plain.MultiplyPoint({1, 2, 3}), {1, 2, 8});
}

TEST(Mat4Test, ViewIsTheInverseOfTheCameraPlacement) {
  const Vec3 pos{5, 12, -20};
  const Quat rot = Quat::Euler(35, -20, 0);
  const Mat4 view = Mat4::View(pos, rot);
  // Scale stays at one because a view only moves and turns; any other scale would remain in the
  // product.
  const Mat4 placement = Mat4::TRS(pos, rot, Vec3::One());
  ExpectIdentity(view * placement, 1e-4f);
}

}  // namespace
}  // namespace reaper
