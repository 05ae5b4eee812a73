#pragma once

#include <cstdint>
#include <functional>

namespace reaper {

// The few places where a model has to reach something above it (actors and
// windows), which it may not include. The layer that owns the target sets the
// hook at start-up; an unset hook means "nothing there" and is never an error
// for the model. Tests set them to watch what the models ask for.
struct ModelHooks {
  // PeopleMgr.CheckMax: the scene holds as many people as it may; an unlocked
  // house then holds its release timer. Unset: never full.
  static inline std::function<bool()> isPeopleFull;
  // WindowMgr.CloseWindow of the upgrade window (bought Hire at the tutorial's UpgradeHire step).
  static inline std::function<void()> closeUpgradeWindow;
  // WindowMgr.CloseWindow of the tutorial window (the tutorial has finished).
  static inline std::function<void()> closeGuideWindow;
  // OfflineWindow.OpenWindow(counted seconds); the window pays SecondIncome x seconds.
  static inline std::function<void(std::int64_t seconds)> openOfflineWindow;

  // Drops every hook (tests).
  static void Reset() {
    isPeopleFull = nullptr;
    closeUpgradeWindow = nullptr;
    closeGuideWindow = nullptr;
    openOfflineWindow = nullptr;
  }
};

}  // namespace reaper
