#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/RefBase.h"
#include "game/core/RefMap.h"

namespace reaper {

// A grave level and its production speed.
class RefProduct : public RefBase {
 public:
  static constexpr std::string_view kClassName = "RefProduct";
  static inline RefMap<std::int32_t, RefProduct> cacheMap;

  std::int32_t Lv = 0;
  // Production speed of a grave at this level.
  float Speed = 0.0f;

  std::string_view GetFirstKeyName() const override { return "Lv"; }
  std::string_view ClassName() const override { return kClassName; }
  bool LoadByLine(const TableRow& row, std::int32_t line, std::string& failure) override;
  // The record, or nullptr after logging the key.
  static const RefProduct* GetRef(std::int32_t key);
};

}  // namespace reaper
