#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Utf8.h"

namespace reaper {
namespace {
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Letters after which a line may break without a space: CJK ideographs,
// kana, full-width forms.
bool BreaksAfter(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
}  // namespace

void TextLayout::Build(Font& font, std::string_view text, const TextLayoutOptions& options, float left, float bottom,
                       float width, float height) {
  codepoints_.clear();
  lines_.clear();
  glyphs_.clear();
  contentWidth_ = 0;
  contentHeight_ = 0;
  if (!(options.fontSize > 0.0f) || !std::isfinite(options.fontSize)) return;

  for (std::size_t i = 0; i < text.size();) {
    char32_t c = Utf8::Next(text, i);
    if (c == U'\r') continue;
    if (c == U'\t') c = U' ';
    codepoints_.push_back(c);
  }

  const float scale = options.fontSize / Font::kBakeSize;
  const bool wrap = options.wrap && width > 0.0f;

  // Greedy line breaking: remember the last place a break may go, and break
  // there when the next letter would pass the width.
  std::size_t lineBegin = 0;
  float pen = 0.0f;
  std::size_t breakAt = 0;  // index of the first letter of the next line, 0 = none yet
  float widthAtBreak = 0.0f;
  char32_t previous = 0;
  for (std::size_t i = 0; i < codepoints_.size(); ++i) {
    const char32_t c = codepoints_[i];
    if (c == U'\n') {
      lines_.push_back({lineBegin, i, pen});
      lineBegin = i + 1;
      pen = 0.0f;
      breakAt = 0;
      previous = 0;
      continue;
    }
    const Glyph& g = font.GetGlyph(c);
    const float kern = previous ? font.Kerning(previous, c) * scale : 0.0f;
    const float advance = g.advance * scale + kern;
    if (wrap && i > lineBegin && !IsSpace(c) && pen + advance > width) {
      if (breakAt > lineBegin) {
        lines_.push_back({lineBegin, breakAt, widthAtBreak});
        lineBegin = breakAt;
      } else {
        lines_.push_back({lineBegin, i, pen});
        lineBegin = i;
      }
      // Spaces at the start of the new line take no room.
      while (lineBegin < i && IsSpace(codepoints_[lineBegin])) ++lineBegin;
      pen = 0.0f;
      for (std::size_t k = lineBegin; k < i; ++k) pen += font.GetGlyph(codepoints_[k]).advance * scale;
      breakAt = 0;
      previous = 0;
      i -= 1;  // lay this letter out again on the new line
      continue;
    }
    if (IsSpace(c)) {
      breakAt = i + 1;
      widthAtBreak = pen;  // the space itself does not count towards the line
    } else if (BreaksAfter(c)) {
      breakAt = i + 1;
      widthAtBreak = pen + advance;
    }
    pen += advance;
    previous = c;
  }
  lines_.push_back({lineBegin, codepoints_.size(), pen});

  const float lineHeight = (font.Ascent() - font.Descent() + font.LineGap()) * scale * options.lineSpacing;
  const float ascent = font.Ascent() * scale;
  const float blockHeight =
      lineHeight * static_cast<float>(lines_.size() - 1) + (font.Ascent() - font.Descent()) * scale;
  contentHeight_ = blockHeight;
  float top = bottom + height;  // TextAlignV::Top
  if (options.alignV == TextAlignV::Middle) top = bottom + (height + blockHeight) * 0.5f;
  if (options.alignV == TextAlignV::Bottom) top = bottom + blockHeight;

  float baseline = top - ascent;
  for (const Line& line : lines_) {
    contentWidth_ = std::max(contentWidth_, line.width);
    float x = left;
    if (options.alignH == TextAlignH::Center) x = left + (width - line.width) * 0.5f;
    if (options.alignH == TextAlignH::Right) x = left + width - line.width;
    char32_t prev = 0;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const char32_t c = codepoints_[i];
      const Glyph& g = font.GetGlyph(c);
      if (prev) x += font.Kerning(prev, c) * scale;
      if (g.visible) {
        glyphs_.push_back({x + g.x0 * scale, baseline + g.y0 * scale, x + g.x1 * scale, baseline + g.y1 * scale, g.u0,
                           g.v0, g.u1, g.v1});
      }
      x += g.advance * scale;
      prev = c;
    }
    baseline -= lineHeight;
  }
}

}  // namespace reaper
