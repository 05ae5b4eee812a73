#include "game/AutoSave.h"

namespace reaper {

std::optional<SaveReason> AutoSave::Tick(double dt, bool storeChanged) {
  if (const std::optional<SaveReason> asked = SaveRequest::Take()) return asked;
  if (!storeChanged) {
    waiting_ = false;
    return std::nullopt;
  }
  if (!waiting_) {
    // The change may have come earlier in this very frame: its time counts.
    waiting_ = true;
    unsavedFor_ = 0.0;
  }
  unsavedFor_ += dt;
  if (unsavedFor_ < kMaxUnsavedSeconds) return std::nullopt;
  return SaveReason::Autosave;
}

}  // namespace reaper
