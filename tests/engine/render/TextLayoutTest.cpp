/*
 * Lays out text with the default font and checks line counts, glyph boxes and content size. Most
 * tests go through Build, which uses a rectangle with its corner at the origin, and some then use
 * Measure to join the glyph boxes into one extent. Exact glyph sizes depend on the installed font,
 * so the checks use tolerances and relations between layouts. The last test searches for a font
 * size and confirms the answer by laying the text out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/TextLayout.h"

namespace reaper::test {
namespace {

// The limits start reversed, so the first glyph replaces all four. With no glyphs min stays above
// max. The upper limits start at -max() because min() for float is the smallest positive value,
// not the lowest.
struct Extent {
  float minX = std::numeric_limits<float>::max(), maxX = -std::numeric_limits<float>::max();
  float minY = std::numeric_limits<float>::max(), maxY = -std::numeric_limits<float>::max();
};

Extent Measure(const TextLayout& layout) {
  Extent e;
  for (const LaidGlyph& g : layout.Glyphs()) {
    e.minX = std::min(e.minX, g.x0);
    e.maxX = std::max(e.maxX, g.x1);
    e.minY = std::min(e.minY, g.y0);
    e.maxY = std::max(e.maxY, g.y1);
  }
  return e;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so the tests may rely on a face
    // being there.
    if (!Font::Default().HasFace()) GTEST_SKIP() << "no font installed (fonts-dejavu-core)";
  }
  TextLayout Build(std::string_view text, TextLayoutOptions o, float w = 400, float h = 200) {
    TextLayout layout;
    layout.Build(Font::Default(), text, o, 0, 0, w, h);
    return layout;
  }
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsLinesInsideTheWidth) {
  TextLayoutOptions o;
  o.fontSize = 30;
  // A width of 10000 keeps the text on one line and gives its natural length to compare with.
  const TextLayout one = Build("gold gold gold gold gold gold", o, 10000);
  ASSERT_EQ(one.LineCount(), 1);
  // Three words take nearly half of the full line, which is more than 0.45 of it. So two fit, and
  // six words need at least three lines.
  const float width = one.ContentWidth() * 0.45f;  // room for two or three words a line
  const TextLayout wrapped = Build("gold gold gold gold gold gold", o, width);
  EXPECT_GE(wrapped.LineCount(), 3);
  EXPECT_LE(wrapped.ContentWidth(), width + 0.01f);
  EXPECT_EQ(wrapped.Glyphs().size(), one.Glyphs().size()) << "wrapping moves letters, it drops none";

  o.wrap = false;
  EXPECT_EQ(Build("gold gold gold gold gold gold", o, width).LineCount(), 1);
}

TEST_F(TextLayoutTest, BreaksLongWordsAndChineseBetweenLetters) {
  TextLayoutOptions o;
  o.fontSize = 30;
  const TextLayout word = Build("Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", o, 120);
  EXPECT_GT(word.LineCount(), 3);
  EXPECT_LE(word.ContentWidth(), 120.01f);

  // 金币不足无法解锁 has no spaces; the font has no such letters, so each draws as a box.
  const TextLayout chinese =
      Build("\xE9\x87\x91\xE5\xB8\x81\xE4\xB8\x8D\xE8\xB6\xB3\xE6\x97\xA0\xE6\xB3\x95\xE8\xA7\xA3\xE9\x94\x81", o, 70);
  // Eight characters of three bytes each: the count must follow characters, not the 24 bytes.
  EXPECT_EQ(chinese.Glyphs().size(), 8u);
  EXPECT_GE(chinese.LineCount(), 3);
  EXPECT_LE(chinese.ContentWidth(), 70.01f);
  for (const LaidGlyph& g : chinese.Glyphs()) EXPECT_GT(g.x1 - g.x0, 1.0f) << "a missing letter still shows a box";
}

TEST_F(TextLayoutTest, NewlinesAndBrokenBytesNeverLoseTheLayout) {
  TextLayoutOptions o;
  o.fontSize = 20;
  // The pair \r\n is one break, not two, which leaves the three lines a, b and c.
  EXPECT_EQ(Build("a\nb\r\nc", o).LineCount(), 3);
  EXPECT_EQ(Build("", o).Glyphs().size(), 0u);
  // Bytes that are not UTF-8 become replacement boxes, one per bad byte.
  const TextLayout broken = Build("ok\xFF\xC0", o);
  EXPECT_EQ(broken.Glyphs().size(), 4u);
  // NaN needs its own case: every ordered comparison with it is false, so a plain "size <= 0" test
  // would let it through.
  for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    o.fontSize = bad;
    EXPECT_EQ(Build("gold", o).Glyphs().size(), 0u) << bad;
  }
}

TEST_F(TextLayoutTest, AlignsInsideTheRectangle) {
  struct Row {
    TextAlignH h;
    TextAlignV v;
  };
  const Row rows[] = {{TextAlignH::Left, TextAlignV::Top},
                      {TextAlignH::Center, TextAlignV::Middle},
                      {TextAlignH::Right, TextAlignV::Bottom}};
  // Horizontal and vertical alignment are checked separately below, so three rows reach all six
  // branches without trying every pairing.
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.h));
    TextLayoutOptions o;
    o.fontSize = 40;
    o.alignH = row.h;
    o.alignV = row.v;
    const float w = 400, h = 200;
    // y grows upward here: text at the top has its maxY just under h = 200, and text at the bottom
    // has its minY just above 0.
    const Extent e = Measure(Build("HHH", o, w, h));
    // Letter boxes sit a little inside the pen's advance (side bearings): allow a few units.
    if (row.h == TextAlignH::Left) {
      EXPECT_NEAR(e.minX, 0.0f, 5.0f);
    }
    if (row.h == TextAlignH::Center) {
      EXPECT_NEAR((e.minX + e.maxX) * 0.5f, w * 0.5f, 3.0f);
    }
    if (row.h == TextAlignH::Right) {
      EXPECT_NEAR(e.maxX, w, 5.0f);
    }
    // Capitals reach near the ascent and stand on the baseline (above the descent).
    if (row.v == TextAlignV::Top) {
      EXPECT_LT(e.maxY, h);
      EXPECT_GT(e.maxY, h - 15.0f);
    }
    if (row.v == TextAlignV::Middle) {
      // Capitals have no part below the baseline, so the middle of their boxes can lie a few units
      // away from 100.
      EXPECT_NEAR((e.minY + e.maxY) * 0.5f, h * 0.5f, 6.0f);
    }
    if (row.v == TextAlignV::Bottom) {
      EXPECT_GT(e.minY, 0.0f);
      EXPECT_LT(e.minY, 15.0f);
    }
  }
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
  TextLayoutOptions o;
  TextLayout scratch;
  const std::string text = "Collect your offline gold";
  const int size = CanvasRenderer::BestFitSize(Font::Default(), text, o, 300, 60, 10, 80, scratch);
  EXPECT_GT(size, 10);
  // Staying strictly below 80 shows that the box set the limit and not the largest size allowed.
  // It also keeps size + 1 within the permitted range for the check below.
  EXPECT_LT(size, 80);
  o.fontSize = static_cast<float>(size);
  // The layout is built again so that the measured height belongs to the returned size, whatever
  // the search left in scratch.
  scratch.Build(Font::Default(), text, o, 0, 0, 300, 60);
  EXPECT_LE(scratch.ContentHeight(), 60.01f);
  o.fontSize = static_cast<float>(size + 1);
  scratch.Build(Font::Default(), text, o, 0, 0, 300, 60);
  // One size up must break at least one limit. Either is enough, as the text may run out of height
  // or of width first.
  EXPECT_TRUE(scratch.ContentHeight() > 60.0f || scratch.ContentWidth() > 300.0f);
  // Nothing fits a tiny box: the smallest size allowed.
  EXPECT_EQ(CanvasRenderer::BestFitSize(Font::Default(), text, o, 5, 5, 12, 40, scratch), 12);
}

}  // namespace
}  // namespace reaper::test
