#pragma once

#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

// Open only for the instant between the Loading and Main states at start-up.
class LoadingWindow final : public BaseWindowWrapper<LoadingWindow> {
  REAPER_COMPONENT(LoadingWindow)
};

}  // namespace reaper
