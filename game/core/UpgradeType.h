#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace reaper {

// The three world-wide upgrades; the upgrade table names them in its
// UpgradeType column. Defined beside the table records, which read it.
enum class UpgradeType : std::int32_t {
  Hire = 0,
  Speed = 1,
  Capacity = 2,
};

REAPER_ENUM_NAMES(UpgradeType, {UpgradeType::Hire, "Hire"}, {UpgradeType::Speed, "Speed"},
                  {UpgradeType::Capacity, "Capacity"});

}  // namespace reaper
