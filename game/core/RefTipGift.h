#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/RefBase.h"
#include "game/core/RefMap.h"
#include "game/core/TipGiftType.h"
namespace reaper {

// A gift tip: what it pays and the text it shows.
class RefTipGift : public RefBase {
 public:
  static constexpr std::string_view kClassName = "RefTipGift";
  static inline RefMap<std::int32_t, RefTipGift> cacheMap;

  std::int32_t Index = 0;
  reaper::TipGiftType TipGiftType = reaper::TipGiftType::None;
  std::string Desc;

  std::string_view GetFirstKeyName() const override { return "Index"; }
  std::string_view ClassName() const override { return kClassName; }
  bool LoadByLine(const TableRow& row, std::int32_t line, std::string& failure) override;
  // The record, or nullptr after logging the key.
  static const RefTipGift* GetRef(std::int32_t key);
};

}  // namespace reaper
