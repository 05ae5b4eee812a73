#include "engine/store/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>
#include <string>

namespace reaper {
namespace {

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view TrimAsciiSpace(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

// [sign] (digits [. [digits]] | . digits) [(e|E) [sign] digits], nothing else.
bool IsDecimalNumber(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

}  // namespace

void NumberText::TakePrintf(const char* printed) {
  // The locale's radix may be "," or even several bytes; everything printf
  // emits for a number is otherwise ASCII letters, digits and signs.
  size_ = 0;
  bool inRadix = false;
  for (const char* p = printed; *p && size_ < sizeof chars_; ++p) {
    const char c = *p;
    if (IsAsciiAlnum(c) || c == '+' || c == '-') {
      chars_[size_++] = c;
      inRadix = false;
    } else if (!inRadix) {
      chars_[size_++] = '.';
      inRadix = true;
    }
  }
}

NumberText NumberText::General(double value, int digits) {
  if (digits < 1) digits = 1;
  if (digits > 17) digits = 17;
  NumberText text;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  // Defined as printf's "%.<digits>g" in the C locale, and several times
  // faster; only the letters need raising to match "%G".
  const auto result =
      std::to_chars(text.chars_, text.chars_ + sizeof text.chars_, value, std::chars_format::general, digits);
  text.size_ = static_cast<unsigned char>(result.ptr - text.chars_);
  for (unsigned char i = 0; i < text.size_; ++i)
    if (text.chars_[i] >= 'a' && text.chars_[i] <= 'z') text.chars_[i] = static_cast<char>(text.chars_[i] - 'a' + 'A');
#else
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.*G", digits, value);
  text.TakePrintf(printed);
#endif
  return text;
}

NumberText NumberText::RoundTrip(float value) {
  NumberText text;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto result = std::to_chars(text.chars_, text.chars_ + sizeof text.chars_, value);
  text.size_ = static_cast<unsigned char>(result.ptr - text.chars_);
#else
  // Nine significant digits always read back to the same float.
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.9g", static_cast<double>(value));
  text.TakePrintf(printed);
#endif
  return text;
}

NumberText NumberText::Int64(std::int64_t value) {
  NumberText text;
  const auto result = std::to_chars(text.chars_, text.chars_ + sizeof text.chars_, value);
  text.size_ = static_cast<unsigned char>(result.ptr - text.chars_);
  return text;
}

std::optional<double> NumberText::ParseDouble(std::string_view text) {
  text = TrimAsciiSpace(text);
  if (!IsDecimalNumber(text)) return std::nullopt;
  // The classic locale reads "." whatever the process locale says; the
  // syntax was checked above, so the stream only has to convert.
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  if (in.fail() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> NumberText::ParseInt64(std::string_view text) {
  text = TrimAsciiSpace(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  std::int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace reaper
