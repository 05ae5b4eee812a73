#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/scene/Resources.h"

namespace reaper::test {
namespace {

// The two faces the game draws with: both have Latin digits and letters of
// their own, they are different faces, and both fall back to the CJK face.
TEST(FontFaces, DisplayAndBodyFacesDrawLatinAndChinese) {
  Resources::SetRoot(REAPER_ASSETS_DIR);
  Font& body = Font::Default();
  Font& display = Font::Display();
  ASSERT_TRUE(body.HasFace());
  ASSERT_TRUE(display.HasFace());
  for (char32_t c : {U'7', U'G', U'g'}) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_TRUE(display.GetGlyph(c).visible);
    EXPECT_FALSE(display.GetGlyph(c).missing);
  }
  const Glyph& m = display.GetGlyph(U'm');
  const Glyph& mBody = body.GetGlyph(U'm');
  EXPECT_NE(m.advance, mBody.advance);  // another face, not DejaVu again
  // 墓 (grave): drawn by the CJK face (fonts-wqy-microhei) behind both.
  EXPECT_FALSE(body.GetGlyph(U'墓').missing);
  EXPECT_FALSE(display.GetGlyph(U'墓').missing);
}

}  // namespace
}  // namespace reaper::test
