#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace reaper {

// Number text that never depends on the process locale: saves written under a
// German locale must read back under an English one, so the decimal point is
// always "." and there are no group separators. Formatting writes into the
// object itself and allocates nothing, which matters for values written every
// frame.
class NumberText {
 public:
  // printf's "%.<digits>G": at most `digits` (1 to 17) significant digits,
  // trailing zeros dropped, plain digits when the decimal exponent lies in
  // [-4, digits), else mantissa, "E", sign and at least two exponent digits.
  // Negative zero keeps its sign ("-0"); infinities and NaN read "inf"/"nan".
  static NumberText General(double value, int digits);
  // The shortest text that reads back as exactly `value` (at most 9 digits).
  static NumberText RoundTrip(float value);
  static NumberText Int64(std::int64_t value);

  // A decimal number ("-12", "0.5", "1E-05", "1.5e+300"), optionally padded
  // with ASCII white space. Rejects everything else, including hexadecimal,
  // "inf", "nan" and values beyond the double range.
  static std::optional<double> ParseDouble(std::string_view text);
  // Decimal digits with an optional sign, optionally padded with ASCII white
  // space; nullopt when the text is no integer or does not fit in 64 bits.
  static std::optional<std::int64_t> ParseInt64(std::string_view text);

  std::string_view View() const { return {chars_, size_}; }
  operator std::string_view() const { return View(); }

 private:
  NumberText() = default;
  // Copies printf output, putting "." in place of whatever radix the locale uses.
  void TakePrintf(const char* printed);

  // Enough for a sign, 17 digits, a point, "E+", three exponent digits and
  // the 20 digits of INT64_MIN.
  char chars_[40] = {};
  unsigned char size_ = 0;
};

}  // namespace reaper
