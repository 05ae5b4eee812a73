#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace reaper::Utf8 {

// The replacement character stands in for every malformed sequence.
inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point that starts at `text[index]` and moves `index` past
// it. Malformed input (stray continuation bytes, truncated or overlong
// sequences, surrogates, values past U+10FFFF) yields kReplacement and
// advances by one byte, so every byte is consumed and decoding always ends.
// `index` must be < text.size().
char32_t Next(std::string_view text, std::size_t& index);

// The number of code points Next would return for the whole text.
std::size_t CountCodepoints(std::string_view text);

}  // namespace reaper::Utf8
