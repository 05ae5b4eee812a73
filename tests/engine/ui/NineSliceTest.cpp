#include <gtest/gtest.h>

#include "engine/ui/NineSlice.h"

namespace reaper {
namespace {

// A panel sprite of 64 x 64 pixels with borders left 18, bottom 24, right 12,
// top 18, laid out at three sizes: the corners keep their size while the
// edges and the centre take up the rest; a rectangle smaller than its two
// borders shrinks both by the same share; the texture cut never moves.
TEST(NineSlice, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
  const std::array<float, 4> border{18, 24, 12, 18};
  struct Case {
    float width, height;
    std::array<float, 4> xs, ys;
  };
  const Case cases[] = {
      // Large: corners 18/12 wide and 24/18 high, the centre 670 x 558.
      {700, 600, {0, 18, 688, 700}, {0, 24, 582, 600}},
      // Just above the borders: a centre of 2 x 2 units.
      {32, 44, {0, 18, 20, 32}, {0, 24, 26, 44}},
      // Below them: 15 of 30 (half) across, 21 of 42 (half) up; no centre left.
      {15, 21, {0, 9, 9, 15}, {0, 12, 12, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const NineSlice s = NineSlice::Layout(0, 0, c.width, c.height, border, 64, 64);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(s.xs[i], c.xs[i]) << "x line " << i;
      EXPECT_FLOAT_EQ(s.ys[i], c.ys[i]) << "y line " << i;
    }
    // The sprite is cut at its borders whatever the size.
    EXPECT_FLOAT_EQ(s.us[1], 18.0f / 64.0f);
    EXPECT_FLOAT_EQ(s.us[2], 1.0f - 12.0f / 64.0f);
    EXPECT_FLOAT_EQ(s.vs[1], 1.0f - 24.0f / 64.0f);
    EXPECT_FLOAT_EQ(s.vs[2], 18.0f / 64.0f);
    EXPECT_EQ(s.HasPiece(1, 1), c.width > 30 && c.height > 42) << "the centre only where there is room";
    EXPECT_TRUE(s.HasPiece(0, 0) && s.HasPiece(2, 2)) << "the corners always";
  }
}

TEST(NineSlice, ASpriteDrawnAtTwiceItsSizeKeepsItsCornersAsLargeAndItsRectangleOffset) {
  // 128 pixels with 36-pixel borders at two pixels a unit: 18-unit corners,
  // placed in a rectangle that starts at (100, 50).
  const NineSlice s = NineSlice::Layout(100, 50, 300, 110, {36, 36, 36, 36}, 128, 128, 2.0f);
  EXPECT_EQ(s.xs, (std::array<float, 4>{100, 118, 282, 300}));
  EXPECT_EQ(s.ys, (std::array<float, 4>{50, 68, 92, 110}));
  EXPECT_FLOAT_EQ(s.us[1], 36.0f / 128.0f);
  // A zero or negative scale counts as one pixel a unit, not as endless corners.
  const NineSlice odd = NineSlice::Layout(0, 0, 100, 100, {10, 10, 10, 10}, 64, 64, 0.0f);
  EXPECT_FLOAT_EQ(odd.xs[1], 10.0f);
}

}  // namespace
}  // namespace reaper
