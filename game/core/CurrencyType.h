#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace reaper {

// The game's currencies; carried by the flying-coin message.
enum class CurrencyType : std::int32_t {
  Gold = 0,
};

REAPER_ENUM_NAMES(CurrencyType, {CurrencyType::Gold, "Gold"});

}  // namespace reaper
