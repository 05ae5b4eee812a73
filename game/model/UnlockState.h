#pragma once

#include "game/core/EnumNames.h"

namespace reaper {

// Lifecycle of grave slots and houses, saved by member name.
// Graves: Lock -> WaitLock (the next slot for sale) -> Unlock (working).
// Houses: Lock -> WaitLock (bought, building) -> Unlock (releasing people).
enum class UnlockState : int {
  Lock = 0,
  WaitLock = 1,
  Unlock = 2,
};

REAPER_ENUM_NAMES(UnlockState, {UnlockState::Lock, "Lock"}, {UnlockState::WaitLock, "WaitLock"},
                  {UnlockState::Unlock, "Unlock"});

}  // namespace reaper
