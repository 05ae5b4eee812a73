#include "game/ui/NumberText.h"

#include <cmath>
#include <cstdio>

namespace reaper::NumberText {
namespace {

std::string Format(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*G", digits, value);
  std::string s(buf);
  // printf follows the C locale, which the game never changes; guard anyway.
  for (char& c : s)
    if (c == ',') c = '.';
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

std::string Default(double value) { return Format(value, 15); }
std::string Default(float value) { return Format(static_cast<double>(value), 7); }

}  // namespace reaper::NumberText
