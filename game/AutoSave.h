#pragma once

#include <optional>

#include "game/core/SaveRequest.h"

namespace reaper {

// When the running game saves without being asked by focus or quit: a
// change waits at most kMaxUnsavedSeconds of play, a request from
// SaveRequest is served at once, and a store unchanged since its last save
// is never written. A crash, a kill or a power cut then loses at most that
// much play. Asked once a frame; the frame loop allocates nothing here.
class AutoSave {
 public:
  static constexpr double kMaxUnsavedSeconds = 30.0;

  // `dt`: the play time of this frame; `storeChanged`: whether the store
  // holds anything its file does not. The reason of the save point due now.
  std::optional<SaveReason> Tick(double dt, bool storeChanged);
  // A save point ran (for any reason): the wait starts over.
  void Saved() { waiting_ = false; }

 private:
  bool waiting_ = false;
  double unsavedFor_ = 0.0;  // play time since the change was first seen
};

}  // namespace reaper
