#pragma once

#include "game/core/EnumNames.h"

namespace reaper {

// What the bat is doing: resting at its perch, flying to a grave, or
// hovering beside one and screaming at its queue.
enum class BatState : int {
  Idle = 0,
  Move = 1,
  Scard = 2,
};

REAPER_ENUM_NAMES(BatState, {BatState::Idle, "Idle"}, {BatState::Move, "Move"}, {BatState::Scard, "Scard"});

}  // namespace reaper
