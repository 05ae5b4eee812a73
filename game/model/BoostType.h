#pragma once

#include "game/core/EnumNames.h"

namespace reaper {

// The kinds of the boost stock (x2 to x1000). No flow of the game grants
// them; only their "BoostLastTime_" stamps are written at the save points.
enum class BoostType : int {
  Boost_x2 = 0,
  Boost_x3 = 1,
  Boost_x5 = 2,
  Boost_x10 = 3,
  Boost_x20 = 4,
  Boost_x50 = 5,
  Boost_x100 = 6,
  Boost_x500 = 7,
  Boost_x1000 = 8,
};

REAPER_ENUM_NAMES(BoostType, {BoostType::Boost_x2, "Boost_x2"}, {BoostType::Boost_x3, "Boost_x3"},
                  {BoostType::Boost_x5, "Boost_x5"}, {BoostType::Boost_x10, "Boost_x10"},
                  {BoostType::Boost_x20, "Boost_x20"}, {BoostType::Boost_x50, "Boost_x50"},
                  {BoostType::Boost_x100, "Boost_x100"}, {BoostType::Boost_x500, "Boost_x500"},
                  {BoostType::Boost_x1000, "Boost_x1000"});

}  // namespace reaper
