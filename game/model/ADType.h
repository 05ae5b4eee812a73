#pragma once

#include "game/core/EnumNames.h"

namespace reaper {

// The three timed boosts a rewarded advertisement grants (300 s each).
enum class ADType : int {
  DoubleGain = 0,  // an entering ghost pays twice its gain
  Speed = 1,       // reapers and ghosts move twice as fast
  Bat = 2,         // every grave lets its ghosts in twice as fast
};

REAPER_ENUM_NAMES(ADType, {ADType::DoubleGain, "DoubleGain"}, {ADType::Speed, "Speed"}, {ADType::Bat, "Bat"});

}  // namespace reaper
