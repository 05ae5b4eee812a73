#pragma once

#include <array>

#include "engine/base/Vec2.h"

namespace reaper {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen; the mouse is touch 0. Positions are in screen
// pixels with the origin at the bottom-left (y grows upwards).
struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Raw state of one finger between frames, as fed by the backend.
struct InputFinger {
  bool down = false;  // currently pressed
  bool pressedEvent = false;
  bool releasedEvent = false;
  bool moved = false;
  bool canceledEvent = false;  // the system took the finger away (focus loss): no release
  bool releaseHeld = false;    // pressed and released between two frames: Ended waits a frame
  Vec2 position;
  Vec2 lastPosition;
};

// Hears every raw event fed to Input, in the order fed (a recorder of
// play sessions listens here). Called on the main thread between frames.
class InputListener {
 public:
  enum class Kind { Down, Move, Up, CancelAll, Zoom };
  virtual ~InputListener() = default;
  // `value` is the zoom delta for Zoom; finger and position are unused for CancelAll and Zoom.
  virtual void OnInputFed(Kind kind, int fingerId, Vec2 position, float value) = 0;
};

// The input state of the current frame. Backends feed raw events between
// frames; BeginFrame (the engine's input stage) turns them into this frame's
// touches and phases, so game code sees one stable state per frame.
class Input {
 public:
  static constexpr int kMaxTouches = 10;

  // --- what the game reads -------------------------------------------------
  static int TouchCount() { return touchCount_; }
  static const Touch& GetTouch(int index) { return touches_[static_cast<std::size_t>(index)]; }
  // The primary pointer (touch 0 / mouse) went down, is held, went up this frame.
  static bool PointerDown() { return pointerDown_; }
  static bool PointerHeld() { return pointerHeld_; }
  // A press that was released in the gap between two frames still shows
  // PointerDown on one frame and PointerUp on the next, so every reader sees
  // both edges.
  static bool PointerUp() { return pointerUp_; }
  // The primary press was taken away (FeedCancelAll: focus loss, the system
  // claimed the gesture). PointerUp stays false on that frame: a canceled
  // press is no release, so it must not click or tap. PointerHeld is false.
  static bool PointerCanceled() { return pointerCanceled_; }
  static Vec2 PointerPosition() { return pointerPosition_; }
  // Where the primary pointer was last seen, held or not (a mouse hovering):
  // where the wheel is turned.
  static Vec2 HoverPosition() { return hoverPosition_; }
  // Zoom this frame from a pinch or the mouse wheel: > 0 zooms in. One wheel
  // notch is 1; a pinch reports its change in finger distance / 100 px.
  // The pinch counts the first two touches (lowest finger ids) while both
  // are held and neither began, ended or was canceled this frame: spreading
  // the fingers 100 px further apart gives +1.
  static float ZoomDelta() { return zoomDelta_; }
  // The wheel was used on something else (a list it scrolled): no zoom this frame.
  static void ConsumeZoom() { zoomDelta_ = 0.0f; }
  // Set by the UI event system when the primary pointer's press landed on a
  // UI graphic; scene taps and camera drags then leave it alone.
  static bool IsPointerOverUi() { return pointerOverUi_; }
  static void SetPointerOverUi(bool over) { pointerOverUi_ = over; }

  // --- what backends and tests feed -----------------------------------------
  static void FeedPointerDown(int fingerId, Vec2 position);
  static void FeedPointerMove(int fingerId, Vec2 position);
  static void FeedPointerUp(int fingerId, Vec2 position);
  // Every held finger ends with the phase Canceled on the next frame; a
  // press that no frame has seen yet is dropped.
  static void FeedCancelAll();
  static void FeedZoom(float delta);
  // One listener at a time; nullptr removes it. The caller keeps ownership.
  static void SetListener(InputListener* listener) { listener_ = listener; }
  static InputListener* Listener() { return listener_; }

  // Called once per frame by the engine's input stage.
  static void BeginFrame();
  static void Reset();

 private:
  using Finger = InputFinger;
  static inline std::array<Finger, kMaxTouches> fingers_{};
  static inline std::array<Touch, kMaxTouches> touches_{};
  static inline int touchCount_ = 0;
  static inline bool pointerDown_ = false;
  static inline bool pointerHeld_ = false;
  static inline bool pointerUp_ = false;
  static inline bool pointerCanceled_ = false;
  static inline bool pointerOverUi_ = false;
  static inline Vec2 pointerPosition_{};
  static inline Vec2 hoverPosition_{};
  static inline float zoomDelta_ = 0.0f;
  static inline float pendingZoom_ = 0.0f;
  static inline InputListener* listener_ = nullptr;
};

}  // namespace reaper
