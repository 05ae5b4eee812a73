/*
 * Turns raw cell text into trimmed views, pieces, numbers and booleans. Trim and Split copy
 * nothing: their results point into the caller's text, which must outlive them. A failed parse
 * gives nullopt, so a bad cell stays distinct from a real 0 or false. The number parsers refuse
 * surrounding blanks, so a caller trims first, while ParseBool trims for itself.
 */
#include "game/core/TableText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace reaper::TableText {
namespace {

bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Length of a Unicode space ending at `end` (exclusive), 0 when there is none.
std::size_t UnicodeSpaceBefore(std::string_view s, std::size_t end) {
  // Compares the `len` bytes just before `end` with one UTF-8 sequence; the length check keeps the
  // index from going below zero.
  auto is = [&](std::size_t len, auto... bytes) {
    if (end < len) return false;
    const unsigned char want[] = {static_cast<unsigned char>(bytes)...};
    for (std::size_t i = 0; i < len; ++i)
      if (static_cast<unsigned char>(s[end - len + i]) != want[i]) return false;
    return true;
  };
  if (is(2, 0xC2, 0x85) || is(2, 0xC2, 0xA0)) return 2;
  if (is(3, 0xE1, 0x9A, 0x80) || is(3, 0xE3, 0x80, 0x80)) return 3;
  // The remaining spaces share the lead byte E2: U+2000 to U+200A, U+2028, U+2029 and U+202F under
  // 80, and U+205F under 81.
  if (end >= 3 && static_cast<unsigned char>(s[end - 3]) == 0xE2) {
    const unsigned char b1 = static_cast<unsigned char>(s[end - 2]);
    const unsigned char b2 = static_cast<unsigned char>(s[end - 1]);
    if (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) return 3;
    if (b1 == 0x81 && b2 == 0x9F) return 3;
  }
  return 0;
}

// Looks forward by reusing the backward test: it cuts the text 2, then 3 bytes after `begin` and
// asks what ends there. The length must match exactly, since a 3-byte cut such as "x" C2 A0 ends
// in a 2-byte space that does not start at `begin`.
std::size_t UnicodeSpaceAt(std::string_view s, std::size_t begin) {
  for (std::size_t len : {std::size_t{2}, std::size_t{3}}) {
    if (begin + len > s.size()) break;
    if (UnicodeSpaceBefore(s.substr(0, begin + len), begin + len) == len) return len;
  }
  return 0;
}

}  // namespace

std::string_view Trim(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size()) {
    if (IsAsciiSpace(static_cast<unsigned char>(s[b]))) {
      ++b;
    } else if (std::size_t n = UnicodeSpaceAt(s, b)) {
      b += n;
    } else {
      break;
    }
  }
  std::size_t e = s.size();
  while (e > b) {
    if (IsAsciiSpace(static_cast<unsigned char>(s[e - 1]))) {
      // The e - n >= b test keeps the end from crossing the start, which would wrap the unsigned
      // length below.
      --e;
    } else if (std::size_t n = UnicodeSpaceBefore(s.substr(0, e), e); n && e - n >= b) {
      e -= n;
    } else {
      break;
    }
  }
  return s.substr(b, e - b);
}

bool IsBlank(std::string_view text) { return Trim(text).empty(); }

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // There is one piece more than there are separators: "a,,b" gives "a", "", "b", and an empty
  // text gives one empty piece. After a trailing separator `start` equals the size, which substr
  // still accepts.
  for (;;) {
    const std::size_t pos = text.find(separator, start);
    if (pos == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

template <class I>
static std::optional<I> ParseInteger(std::string_view text) {
  // from_chars takes a minus but no plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;  // one sign at most
  }
  if (text.empty()) return std::nullopt;
  I value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  // from_chars stops at the first character it can't use, so "12a" is caught by the pointer test
  // and 2147483648 as 32 bits by the error code.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ParseInt(std::string_view text) { return ParseInteger<std::int32_t>(text); }
std::optional<std::int64_t> ParseLong(std::string_view text) { return ParseInteger<std::int64_t>(text); }

std::optional<double> ParseDouble(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Only the characters of a plain decimal number; this also keeps out the
  // hexadecimal and "inf"/"nan" forms a stream would otherwise accept.
  for (char c : text) {
    const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!ok) return std::nullopt;
  }
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  // Test for failure before peeking: peek on a stream already at its end sets the fail bit too.
  // The peek exposes leftovers, so "1-2", which passes the character filter, reads 1 and is then
  // refused at the "-".
  if (in.fail()) return std::nullopt;
  in.peek();
  if (!in.eof()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  const std::optional<double> value = ParseDouble(text);
  if (!value || std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*value);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Only A to Z are folded, byte by byte; other bytes must match exactly, so the lengths must too.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

}  // namespace reaper::TableText
