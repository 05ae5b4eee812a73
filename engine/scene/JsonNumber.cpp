/*
 * Reads JSON numbers into float and int by checking the range before each cast. Both functions
 * return the fallback for non-numbers and NaN, split by how the JSON library stored the number,
 * and log only when they clamp.
 */
#include "engine/scene/JsonNumber.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/base/Log.h"

namespace reaper::JsonNumber {

float ToFloat(const nlohmann::json& value, float fallback) {
  if (!value.is_number()) return fallback;
  if (!value.is_number_float()) {
    // Every 64-bit integer fits a float's range (it only loses digits).
    return value.is_number_unsigned() ? static_cast<float>(value.get<std::uint64_t>())
                                      : static_cast<float>(value.get<std::int64_t>());
  }
  const double d = value.get<double>();
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(d)) return fallback;
  // Infinity passes the NaN test and is caught here, so it becomes the largest finite float of its
  // sign.
  if (d > kMax || d < -kMax) {
    Log::Warning("the number " + value.dump() + " is too large for a float; using " + (d > 0 ? "+" : "-") + "3.4e38");
    return d > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  }
  return static_cast<float>(d);
}

int ToInt(const nlohmann::json& value, int fallback) {
  if (!value.is_number()) return fallback;
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  bool low = false, high = false;
  int result = 0;
  // Unsigned must be tested first, because is_number_integer() is also true for unsigned values.
  // Read as int64, 18446744073709551615 would become -1 and be returned without clamping.
  if (value.is_number_unsigned()) {
    const std::uint64_t u = value.get<std::uint64_t>();
    high = u > static_cast<std::uint64_t>(kMax);
    if (!high) result = static_cast<int>(u);
  } else if (value.is_number_integer()) {
    const std::int64_t i = value.get<std::int64_t>();
    low = i < kMin;
    high = i > kMax;
    if (!low && !high) result = static_cast<int>(i);
  } else {
    const double d = value.get<double>();
    if (std::isnan(d)) return fallback;
    // Whole-number part, like a plain cast, for everything that fits.
    low = d <= static_cast<double>(kMin) - 1.0;
    // The bounds sit one past the int range because the cast drops the fraction: 2147483647.9
    // still fits and gives 2147483647, while 2147483648.0 is clamped.
    high = d >= static_cast<double>(kMax) + 1.0;
    if (!low && !high) result = static_cast<int>(d);
  }
  if (low || high) {
    result = low ? kMin : kMax;
    Log::Warning("the number " + value.dump() + " is outside the whole-number range; using " + std::to_string(result));
  }
  return result;
}

}  // namespace reaper::JsonNumber
