#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/RefBase.h"
#include "game/core/RefMap.h"

namespace reaper {

// A world of the game; the first world has Index 1.
class RefWorld : public RefBase {
 public:
  static constexpr std::string_view kClassName = "RefWorld";
  static inline RefMap<std::int32_t, RefWorld> cacheMap;

  std::int32_t Index = 0;
  std::string Name;

  std::string_view GetFirstKeyName() const override { return "Index"; }
  std::string_view ClassName() const override { return kClassName; }
  bool LoadByLine(const TableRow& row, std::int32_t line, std::string& failure) override;
};

}  // namespace reaper
