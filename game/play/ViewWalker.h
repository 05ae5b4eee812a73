#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace reaper {

class Scene;

// What fingers do on one frame: up to two fingers, each pressed, moved,
// released or left alone.
struct GestureFrame {
  enum class Act { None, Down, Move, Up };
  struct Finger {
    Act act = Act::None;
    Vec2 at;
  };
  std::array<Finger, 2> fingers{};
};

// A touch gesture fed one frame at a time into the engine's input, as a
// person's fingers would make it: a tap, a one-finger drag, a pinch.
class Gesture {
 public:
  static Gesture TapAt(Vec2 at);
  // Pressed at `from`, moved by `by` over some frames, held a frame, released.
  static Gesture Drag(Vec2 from, Vec2 by);
  // Two fingers around `centre`, the second moving from `fromApart` to
  // `toApart` pixels from the first, which stays still: closer widens the view.
  static Gesture Pinch(Vec2 centre, float fromApart, float toApart);

  bool Done() const { return next_ >= frames_.size(); }
  // Feeds this frame's finger events; call once before each frame until Done.
  void FeedNext();
  const std::vector<GestureFrame>& Frames() const { return frames_; }

 private:
  std::vector<GestureFrame> frames_;
  std::size_t next_ = 0;
};

// Brings a place of the world onto the screen the way a patient person
// does: drags the view towards it, watches whether the view moved, drops a
// direction that is blocked (the view is at its edge there) and, when no
// direction is left, pinches to widen the view; at the widest view it
// sweeps the view to either side, as the place may show near a side of the
// screen though not in its middle. It only reads the screen:
// where the place shows now and how wide the camera sees.
class ViewWalker {
 public:
  // Gestures tried for one place before it counts as out of reach.
  static constexpr int kMaxGestures = 32;

  // A new place to look for: what was learnt about blocked directions goes.
  void Reset();
  // The next gesture towards `world`, or nullopt when none is left to try.
  // Call it after the view settled from the previous gesture.
  std::optional<Gesture> Next(const Scene& scene, Vec3 world, std::string& description);
  int GesturesTried() const { return tried_; }

 private:
  enum class Last { None, Drag, Pinch };
  Last last_ = Last::None;
  Vec2 lastSeen_;  // the place's screen point before the last gesture
  Vec2 lastMove_;  // the finger's movement of the last drag
  float lastFov_ = 0.0f;
  // Directions of the finger's movement in which dragging the view did
  // nothing: left, right, down, up.
  std::array<bool, 4> blocked_{};
  bool widest_ = false;  // a pinch did not widen the view any more
  int tried_ = 0;
};

}  // namespace reaper
