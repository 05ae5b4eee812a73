#pragma once

#include <string_view>
#include <vector>

#include "engine/render/Font.h"

namespace reaper {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextLayoutOptions {
  float fontSize = 30.0f;  // layout units (UI units or world units) from descent to ascent, > 0
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  // Breaks lines that would pass the rectangle's width, at spaces when it
  // can and between any two letters otherwise (Chinese has no spaces).
  bool wrap = true;
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

// One glyph quad placed in the layout rectangle's space (y up); uv as in Glyph.
struct LaidGlyph {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// Places the glyphs of one text inside a rectangle. Reuses its buffers, so
// laying out the same texts again each frame allocates nothing.
class TextLayout {
 public:
  // `left`, `bottom`, `width`, `height`: the rectangle, layout units. Text
  // that does not fit runs over the rectangle rather than being cut off.
  void Build(Font& font, std::string_view text, const TextLayoutOptions& options, float left, float bottom, float width,
             float height);

  const std::vector<LaidGlyph>& Glyphs() const { return glyphs_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  // The widest line and the height of all lines, layout units.
  float ContentWidth() const { return contentWidth_; }
  float ContentHeight() const { return contentHeight_; }

 private:
  struct Line {
    std::size_t begin;  // index into codepoints_
    std::size_t end;
    float width;
  };
  std::vector<char32_t> codepoints_;
  std::vector<Line> lines_;
  std::vector<LaidGlyph> glyphs_;
  float contentWidth_ = 0;
  float contentHeight_ = 0;
};

}  // namespace reaper
