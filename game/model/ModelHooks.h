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
  // Whether world `id` has a scene to show (its template "World" + id). Unset: every world has one.
  static inline std::function<bool(int id)> hasWorldScene;
  // A travel: the old world's scene goes back to the pool (people, ghosts,
  // reapers, pop-ups, the world object) before the current world changes...
  static inline std::function<void()> leaveWorldScene;
  // ...and the new current world's scene is built after it.
  static inline std::function<void()> enterWorldScene;

  // Drops every hook (tests).
  static void Reset() {
    isPeopleFull = nullptr;
    closeUpgradeWindow = nullptr;
    closeGuideWindow = nullptr;
    openOfflineWindow = nullptr;
    hasWorldScene = nullptr;
    leaveWorldScene = nullptr;
    enterWorldScene = nullptr;
  }
};

}  // namespace reaper
