#pragma once

#include "game/core/EnumNames.h"

namespace reaper {

// Which axis decides the way a door swings, and from which side.
enum class DoorDir : int {
  L2R = 0,
  R2L = 1,
  U2D = 2,
  D2U = 3,
};

REAPER_ENUM_NAMES(DoorDir, {DoorDir::L2R, "L2R"}, {DoorDir::R2L, "R2L"}, {DoorDir::U2D, "U2D"}, {DoorDir::D2U, "D2U"});

}  // namespace reaper
