/*
 * Decodes UTF-8 strictly, one code point per call. The lead byte sets the length and smallest
 * legal value, continuation bytes add six bits each, and the result is range-checked before the
 * index moves past the sequence.
 */
#include "engine/render/Utf8.h"

namespace reaper::Utf8 {

char32_t Next(std::string_view text, std::size_t& index) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(index);
  if (lead < 0x80) {
    ++index;
    return lead;
  }
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
    minimum = 0x10000;
  } else {
    ++index;  // continuation byte without a lead, or 0xF8..0xFF
    return kReplacement;
  }
  // Checked before any continuation byte is read, so a sequence cut off by the end never reads
  // past the text.
  if (index + static_cast<std::size_t>(length) > text.size()) {
    ++index;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char c = byte(index + static_cast<std::size_t>(k));
    if ((c & 0xC0) != 0x80) {
      ++index;
      return kReplacement;
    }
    // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  // C0 80 decodes to 0, below the two-byte minimum 0x80, so it is rejected as overlong.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++index;
    return kReplacement;
  }
  index += static_cast<std::size_t>(length);
  return cp;
}

std::size_t CountCodepoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) Next(text, i);
  return count;
}

}  // namespace reaper::Utf8
