#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Vec3.h"
#include "game/core/Singleton.h"

namespace reaper {

// Number, timer and colour texts and a few small maths helpers.
class ToolMgr : public Singleton<ToolMgr> {
 public:
  // Short form of a gold amount: below 10^unitCount as it is ("#0", or
  // "#0.0" when getFloat); above, divided by 1000 per unit step with the
  // step's suffix from the units table ("1.23K", "124K", "1M"). Rounds like
  // the shop prices always did: first to 15 significant digits, then half
  // away from zero. Independent of the process locale. The game always
  // passes (num, false, 3). From 10^unitCount on the player's notation
  // (NotationSetting) may write it as "1.23e45" or "123e42" instead; below,
  // every notation writes the plain number.
  static std::string ACNum(double num, bool getFloat = false, int unitCount = 3);
  // The suffix of `Units` thousands-steps ("" for 0 or beyond the table).
  static std::string GetUnit(std::int32_t Units);
  // "mm:ss"; "--:--" for 0 unless containZero. Minutes are not capped (125:00).
  static std::string GetTimeDesc(float _second, bool containZero);
  // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; a transparent black (all 0)
  // after a log line when the text is none of these.
  static Color HexToColor(std::string_view hex);
  // pos1 turned by `angle` degrees about centerPos: about the vertical axis
  // (keeping the centre's height) when yAxis, else in the x-y plane.
  static Vec3 GetRotPos(Vec3 pos1, Vec3 centerPos, float angle, bool yAxis);
  // A uniform integer in [min, max], both ends included.
  static std::int32_t RangeWithMax(std::int32_t min, std::int32_t max);

  // `value` with `decimals` (0 to 2...) places, rounded as ACNum does.
  static std::string FormatFixed(double value, int decimals);
};

}  // namespace reaper
