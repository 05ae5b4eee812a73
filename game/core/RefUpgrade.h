#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/RefBase.h"
#include "game/core/RefMap.h"
#include "game/core/UpgradeType.h"
namespace reaper {

// A global upgrade line: its type, icon, text and highest level.
class RefUpgrade : public RefBase {
 public:
  static constexpr std::string_view kClassName = "RefUpgrade";
  static inline RefMap<std::int32_t, RefUpgrade> cacheMap;

  std::int32_t Index = 0;
  reaper::UpgradeType UpgradeType = reaper::UpgradeType::Hire;
  // Sprite name of the icon.
  std::string Icon;
  // Text with one placeholder {0} for the value.
  std::string Desc;
  std::int32_t MaxLv = 0;

  std::string_view GetFirstKeyName() const override { return "Index"; }
  std::string_view ClassName() const override { return kClassName; }
  bool LoadByLine(const TableRow& row, std::int32_t line, std::string& failure) override;
};

}  // namespace reaper
