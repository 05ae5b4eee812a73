#pragma once

#include <functional>

namespace reaper {

// The phone's native rating dialog. A platform with a store to rate in
// installs its dialog here; the desktop and browser builds have no store, so
// the request is only written to the log and the caller thanks the player
// in its own way.
class RatePlugin {
 public:
  // Opens the store's rating dialog; false when the platform has none.
  static bool ShowRate();
  // Installs (or, with an empty function, removes) the store's dialog.
  static void SetStoreDialog(std::function<void()> dialog);
  // How many times the dialog was asked for in this process.
  static int RequestCount();
};

}  // namespace reaper
