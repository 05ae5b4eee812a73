#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/RefBase.h"
#include "game/core/RefMap.h"

namespace reaper {

// A number-unit suffix; UnitsID 0 is the suffix of thousands.
class RefUnits : public RefBase {
 public:
  static constexpr std::string_view kClassName = "RefUnits";
  static inline RefMap<std::int32_t, RefUnits> cacheMap;

  std::int32_t UnitsID = 0;
  // The suffix shown after a number reduced by 1000^(UnitsID + 1).
  std::string Part;

  std::string_view GetFirstKeyName() const override { return "UnitsID"; }
  std::string_view ClassName() const override { return kClassName; }
  bool LoadByLine(const TableRow& row, std::int32_t line, std::string& failure) override;
  // The record, or nullptr after logging the key.
  static const RefUnits* GetRef(std::int32_t key);
};

}  // namespace reaper
