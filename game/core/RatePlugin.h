#pragma once

namespace reaper {

// Stands in for the phone's native rating dialog: there is no store to rate
// in here, so the request is written to the log.
class RatePlugin {
 public:
  static void ShowRate();
  // How many times the dialog was asked for in this process.
  static int RequestCount();
};

}  // namespace reaper
