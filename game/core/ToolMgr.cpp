#include "game/core/ToolMgr.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/core/NotationSetting.h"
#include "game/core/RefUnits.h"

namespace reaper {
namespace {

// The 15 significant decimal digits of |value| (correctly rounded, ties to
// even) and the power of ten of the first one: value ~ d1.d2...d15 x 10^exp.
struct Digits15 {
  char d[15];
  int exp;
};

Digits15 SignificantDigits(double magnitude) {
  char buf[48];
  int len = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  auto res = std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::scientific, 14);
  len = static_cast<int>(res.ptr - buf);
#else
  len = std::snprintf(buf, sizeof(buf), "%.14e", magnitude);
#endif
  Digits15 out{};
  int n = 0;
  int i = 0;
  // Digits up to the exponent mark; whatever the C library used as decimal
  // point is skipped, so the process locale cannot leak in.
  for (; i < len && buf[i] != 'e' && buf[i] != 'E'; ++i)
    if (buf[i] >= '0' && buf[i] <= '9' && n < 15) out.d[n++] = buf[i];
  while (n < 15) out.d[n++] = '0';
  int e = 0;
  bool neg = false;
  for (++i; i < len; ++i) {
    if (buf[i] == '-')
      neg = true;
    else if (buf[i] >= '0' && buf[i] <= '9')
      e = e * 10 + (buf[i] - '0');
  }
  out.exp = neg ? -e : e;
  return out;
}

// `magnitude` (1000 or more) with three significant digits and a power of ten:
// "1.23e45", or with the power a multiple of three, "123e42". The digits are
// rounded as FormatFixed rounds (15 significant digits, then half up), and a
// carry moves the power ("9.995e6" is "1e7"); zeros after the point go.
std::string ExponentForm(double magnitude, bool engineering) {
  const Digits15 g = SignificantDigits(magnitude);
  int d[3] = {g.d[0] - '0', g.d[1] - '0', g.d[2] - '0'};
  int exp = g.exp;
  if (g.d[3] >= '5') {
    int k = 2;
    while (k >= 0 && d[k] == 9) d[k--] = 0;
    if (k >= 0) {
      ++d[k];
    } else {
      d[0] = 1;  // 9.995 became 10.00: one digit more in front
      ++exp;
    }
  }
  int power = exp;
  if (engineering) power = (exp >= 0 ? exp / 3 : -((-exp + 2) / 3)) * 3;
  const int front = exp - power + 1;  // digits before the point: 1, or 1 to 3 in engineering
  std::string text;
  for (int k = 0; k < front; ++k) text.push_back(static_cast<char>('0' + d[k]));
  std::string rest;
  for (int k = front; k < 3; ++k) rest.push_back(static_cast<char>('0' + d[k]));
  while (!rest.empty() && rest.back() == '0') rest.pop_back();
  if (!rest.empty()) text.append(".").append(rest);
  text.append("e").append(std::to_string(power));
  return text;
}

}  // namespace

std::string ToolMgr::FormatFixed(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  // Digits of value x 10^decimals, most significant first, one spare place in
  // front for a carry. A double below 1.8e308 has at most 309 integer digits.
  char kept[340];
  int count = 0;
  kept[count++] = '0';
  if (magnitude != 0.0) {
    const Digits15 digits = SignificantDigits(magnitude);
    // Digit k of the 15 has the place value 10^(exp - k); keep the places
    // down to 10^-decimals.
    const int keep = digits.exp + 1 + decimals;
    bool roundUp = false;
    if (keep <= 0) {
      roundUp = keep == 0 && digits.d[0] >= '5';  // only a half or more of the last place counts
    } else {
      for (int k = 0; k < keep && count < static_cast<int>(sizeof(kept)); ++k)
        kept[count++] = k < 15 ? digits.d[k] : '0';
      roundUp = keep < 15 && digits.d[keep] >= '5';
    }
    if (roundUp) {
      int k = count - 1;
      while (kept[k] == '9') kept[k--] = '0';
      ++kept[k];  // the spare front place stops the carry
    }
  }
  // At least one integer digit in front of the decimals.
  const int needed = decimals + 1;
  char padded[sizeof(kept) + 20];
  int n = 0;
  for (int pad = count; pad < needed; ++pad) padded[n++] = '0';
  for (int k = 0; k < count; ++k) padded[n++] = kept[k];
  const int intLen = n - decimals;
  int first = 0;
  while (first + 1 < intLen && padded[first] == '0') ++first;
  bool allZero = true;
  for (int k = first; k < n; ++k)
    if (padded[k] != '0') allZero = false;
  std::string text;
  text.reserve(static_cast<std::size_t>(n - first + 2));
  if (negative && !allZero) text.push_back('-');  // a value that rounds to zero shows no sign
  text.append(padded + first, padded + intLen);
  if (decimals > 0) {
    text.push_back('.');
    text.append(padded + intLen, padded + n);
  }
  return text;
}

std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount) {
  // NaN compares false with every limit and infinity never gets below one:
  // both would loop forever in the reduction below.
  if (!std::isfinite(num)) return FormatFixed(num, 0);
  double limit = std::pow(10.0, unitCount);
  // A unitCount so negative that the limit underflows to 0 would never end
  // the reduction below (0 / 1000 is still >= 0).
  if (!(limit > 0.0)) limit = std::numeric_limits<double>::denorm_min();
  if (num < limit) return FormatFixed(num, getFloat ? 1 : 0);
  // Past the plain numbers the player's notation decides (the units table's
  // suffixes unless another was chosen).
  if (const Notation notation = NotationSetting::Current(); notation != Notation::Short)
    return ExponentForm(num, notation == Notation::Engineering);
  std::int32_t units = 0;
  while (num >= limit) {
    num /= 1000.0;
    ++units;
  }
  int decimals = 0;
  if (num < 100.0) {
    decimals = 2;
  } else {
    const int firstDecimal = static_cast<int>((num - std::floor(num)) * 10.0);
    decimals = firstDecimal > 0 ? 1 : 0;
  }
  std::string text = FormatFixed(num, decimals);
  if (decimals > 0) {
    while (text.size() >= 2) {
      const char last = text.back();
      if (last >= '1' && last <= '9') break;
      text.pop_back();
      if (last != '0') break;  // the decimal point ends the stripping
    }
  }
  text.append(GetUnit(units));
  return text;
}

std::string ToolMgr::GetUnit(std::int32_t Units) {
  if (Units >= 1 && static_cast<std::size_t>(Units) < RefUnits::cacheMap.Count()) {
    if (const RefUnits* ref = RefUnits::GetRef(Units - 1)) return ref->Part;
  }
  return {};
}

std::string ToolMgr::GetTimeDesc(float _second, bool containZero) {
  if (_second == 0.0f && !containZero) return "--:--";
  // A timer never shows negative time; NaN reads as 0 and huge values stop
  // at the largest whole second an int holds.
  std::int32_t t = 0;
  if (_second >= static_cast<float>(INT_MAX))
    t = INT_MAX;
  else if (_second > 0.0f)
    t = static_cast<std::int32_t>(_second);
  const std::int32_t minutes = t / 60;
  const std::int32_t seconds = t - minutes * 60;
  std::string text;
  if (t <= 599) text.push_back('0');
  text.append(std::to_string(minutes));
  text.push_back(':');
  if (seconds <= 9) text.push_back('0');
  text.append(std::to_string(seconds));
  return text;
}

Color ToolMgr::HexToColor(std::string_view hex) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  bool ok = hex.size() >= 2 && hex[0] == '#';
  const std::string_view d = ok ? hex.substr(1) : std::string_view{};
  ok = ok && (d.size() == 3 || d.size() == 4 || d.size() == 6 || d.size() == 8);
  for (char c : d) ok = ok && nibble(c) >= 0;
  if (!ok) {
    Log::Error("Hex " + std::string(hex) + " To Color Failed!");
    return Color(0.0f, 0.0f, 0.0f, 0.0f);
  }
  const bool shortForm = d.size() <= 4;
  const std::size_t count = shortForm ? d.size() : d.size() / 2;
  float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i < count; ++i) {
    const int v = shortForm ? nibble(d[i]) * 17 : nibble(d[2 * i]) * 16 + nibble(d[2 * i + 1]);
    c[i] = static_cast<float>(v) / 255.0f;
  }
  return Color(c[0], c[1], c[2], c[3]);
}

Vec3 ToolMgr::GetRotPos(Vec3 pos1, Vec3 centerPos, float angle, bool yAxis) {
  const float r = angle * 0.0174532924f;
  const float cs = std::cos(r);
  const float sn = std::sin(r);
  const float dx = pos1.x - centerPos.x;
  if (yAxis) {
    const float dz = pos1.z - centerPos.z;
    return Vec3(centerPos.x + dx * cs - dz * sn, centerPos.y, centerPos.z + dz * cs + dx * sn);
  }
  const float dy = pos1.y - centerPos.y;
  return Vec3(centerPos.x + dx * cs - dy * sn, centerPos.y + dy * cs + dx * sn, centerPos.z);
}

std::int32_t ToolMgr::RangeWithMax(std::int32_t min, std::int32_t max) {
  Random& random = Random::Global();
  if (max < min) return min;
  if (max < INT_MAX) return random.Range(min, max + 1);
  if (min > INT_MIN) return random.Range(min - 1, max) + 1;
  return static_cast<std::int32_t>(random.NextU32());
}

}  // namespace reaper
