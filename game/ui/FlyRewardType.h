#pragma once

#include "game/core/EnumNames.h"

namespace reaper {

// What the flying offer gives: cash, double income or double speed.
enum class FlyRewardType : int { Coin = 0, DoubleGain = 1, Boost = 2 };
REAPER_ENUM_NAMES(FlyRewardType, {FlyRewardType::Coin, "Coin"}, {FlyRewardType::DoubleGain, "DoubleGain"},
                  {FlyRewardType::Boost, "Boost"});

}  // namespace reaper
