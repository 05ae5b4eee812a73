#pragma once

#include "game/core/EnumNames.h"

namespace reaper {

// A door of one leaf, of two leaves, or one that an animator opens.
enum class DoorMode : int {
  Single = 0,
  Double = 1,
  Anim = 2,
};

REAPER_ENUM_NAMES(DoorMode, {DoorMode::Single, "Single"}, {DoorMode::Double, "Double"}, {DoorMode::Anim, "Anim"});

}  // namespace reaper
