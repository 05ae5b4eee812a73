#pragma once

#include <array>
#include <cstddef>

#include "engine/run/Input.h"

namespace reaper {

// Touch slots of the backends, in the order fingers touched down: the first
// finger on the screen is touch 0, the primary pointer that taps and pans, as
// the mouse is; the mouse holds slot 0 only while no finger does. `Id` is the
// platform's finger identifier.
template <class Id>
class FingerSlots {
 public:
  // The slot of finger `id`; with `claim` a new finger takes the lowest free
  // slot (not 0 while `mouseHoldsPointer`). -1: not tracked, or more fingers
  // than there are touches.
  int Slot(Id id, bool claim, bool mouseHoldsPointer) {
    for (std::size_t i = 0; i < ids_.size(); ++i)
      if (used_[i] && ids_[i] == id) return static_cast<int>(i);
    if (!claim) return -1;
    for (std::size_t i = 0; i < ids_.size(); ++i) {
      if (!used_[i] && !(i == 0 && mouseHoldsPointer)) {
        used_[i] = true;
        ids_[i] = id;
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  void Release(int slot) {
    if (slot >= 0 && slot < static_cast<int>(used_.size())) used_[static_cast<std::size_t>(slot)] = false;
  }
  // Focus lost or the page hidden: the ups of held fingers may never come.
  void ReleaseAll() { used_.fill(false); }
  // A finger holds touch 0, so the mouse waits its turn.
  bool FingerHoldsPointer() const { return used_[0]; }

 private:
  std::array<Id, Input::kMaxTouches> ids_{};
  std::array<bool, Input::kMaxTouches> used_{};
};

}  // namespace reaper
