#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Easing.h"

namespace reaper {

class TweenManager;

// A handle to one running tween. Handles are plain values and stay safe after
// the tween has ended or been killed: the pooled slot carries a generation
// number, so an old handle simply finds nothing (IsActive false, the setters
// do nothing). A default handle refers to no tween.
//
// The setters chain: tweens.Scale(t, 1.0f, 0.3f).SetEase(Ease::OutBack).OnComplete(...).
// Set them in the frame the tween was made: the tween takes its start values
// and begins counting at the next tween stage.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Seconds to wait before starting (>= 0); the start values are read when
  // the wait ends, so a delayed tween starts from wherever its target is then.
  Tween& SetDelay(float seconds);
  // Unscaled tweens count Time::UnscaledDeltaTime and go on while the game's
  // time scale is 0 (window animations); scaled ones follow Time::DeltaTime.
  Tween& SetUnscaled(bool unscaled = true);
  // Runs once when the tween reaches its end, or on Kill(true). Replaces any
  // callback set before.
  Tween& OnComplete(std::function<void()> callback);

  // Stops the tween. complete=true first jumps to the end value and runs the
  // completion callback; false leaves the target where it is and runs nothing.
  void Kill(bool complete = false);

  // Waiting in its delay or running.
  bool IsActive() const;
  // Active and past its delay.
  bool IsPlaying() const;
  explicit operator bool() const { return IsActive(); }

  bool operator==(const Tween&) const = default;

  // A handle for a tween that was applied at once because no manager was
  // running: it is not active, and OnComplete on it runs the callback at once.
  static Tween Completed() {
    Tween t;
    t.finished_ = true;
    return t;
  }

 private:
  friend class TweenManager;
  Tween(std::uint32_t manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}

  std::uint32_t manager_ = 0;  // serial of the owning manager, 0 for none
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
  // Made while no manager was running: the end state was applied at once, so a
  // completion callback set on it runs at once too.
  bool finished_ = false;
};

}  // namespace reaper
