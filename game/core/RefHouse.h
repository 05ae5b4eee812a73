#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/RefBase.h"
#include "game/core/RefMap.h"

namespace reaper {

// A house and how long it builds.
class RefHouse : public RefBase {
 public:
  static constexpr std::string_view kClassName = "RefHouse";
  static inline RefMap<std::int32_t, RefHouse> cacheMap;

  std::int32_t Index = 0;
  // Build time, minutes of real time.
  float UnlockTime = 0.0f;

  std::string_view GetFirstKeyName() const override { return "Index"; }
  std::string_view ClassName() const override { return kClassName; }
  bool LoadByLine(const TableRow& row, std::int32_t line, std::string& failure) override;
  // The build minutes of house `index` (1 to 5), or 0 after logging.
  static float GetTimeByIndex(std::int32_t index);
};

}  // namespace reaper
