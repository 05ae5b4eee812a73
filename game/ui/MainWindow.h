#pragma once

#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

// The main HUD; the game state Main opens it. Its content comes with the HUD.
class MainWindow : public BaseWindowWrapper<MainWindow> {
  REAPER_COMPONENT(MainWindow)
};

}  // namespace reaper
