#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace reaper {

// What a gift tip pays out.
enum class TipGiftType : std::int32_t {
  None = 0,
  Cash = 1,
  GoldProduct = 2,
};

REAPER_ENUM_NAMES(TipGiftType, {TipGiftType::None, "None"}, {TipGiftType::Cash, "Cash"},
                  {TipGiftType::GoldProduct, "GoldProduct"});

}  // namespace reaper
