/*
 * Turns the raw pointer and zoom events fed between frames into one steady set of touches,
 * primary-pointer flags and zoom per frame. The Feed calls tell the listener first, then only note
 * edges and positions in fingers_. BeginFrame reads those notes, fills the state that game code
 * reads, and clears the edges, so each edge is seen in one frame. All of it is static and shared
 * by the whole program.
 */
#include "engine/run/Input.h"

namespace reaper {
namespace {
constexpr float kPinchPixelsPerZoomUnit = 100.0f;
}

void Input::FeedPointerDown(int fingerId, Vec2 position) {
  if (listener_) listener_->OnInputFed(InputListener::Kind::Down, fingerId, position, 0.0f);
  if (fingerId < 0 || fingerId >= kMaxTouches) return;
  Finger& f = fingers_[static_cast<std::size_t>(fingerId)];
  // A repeated Down for a finger already held only updates its position; it does not begin a
  // second touch.
  if (!f.down) f.pressedEvent = true;
  f.down = true;
  f.releaseHeld = false;
  f.position = position;
}

void Input::FeedPointerMove(int fingerId, Vec2 position) {
  if (listener_) listener_->OnInputFed(InputListener::Kind::Move, fingerId, position, 0.0f);
  if (fingerId < 0 || fingerId >= kMaxTouches) return;
  Finger& f = fingers_[static_cast<std::size_t>(fingerId)];
  // Noted here as well as by position, so a finger that moves and comes back before the next frame
  // still reports Moved, with a zero delta.
  if (f.down && !(f.position == position)) f.moved = true;
  f.position = position;
}

void Input::FeedPointerUp(int fingerId, Vec2 position) {
  if (listener_) listener_->OnInputFed(InputListener::Kind::Up, fingerId, position, 0.0f);
  if (fingerId < 0 || fingerId >= kMaxTouches) return;
  Finger& f = fingers_[static_cast<std::size_t>(fingerId)];
  // An Up without a press before it, such as one following FeedCancelAll, produces no release.
  if (f.down || f.pressedEvent) f.releasedEvent = true;
  f.down = false;
  f.position = position;
}

void Input::FeedCancelAll() {
  if (listener_) listener_->OnInputFed(InputListener::Kind::CancelAll, 0, {}, 0.0f);
  for (auto& f : fingers_) {
    if (f.down && f.pressedEvent) {
      // Pressed and taken away before any frame saw it: nobody needs to know.
      f.pressedEvent = false;
      f.moved = false;
    } else if (f.down) {
      f.canceledEvent = true;
    }
    f.down = false;
  }
}

void Input::FeedZoom(float delta) {
  if (listener_) listener_->OnInputFed(InputListener::Kind::Zoom, 0, {}, delta);
  // Adds up, so two notches of 1 fed between frames give a zoom of 2.
  pendingZoom_ += delta;
}

void Input::BeginFrame() {
  touchCount_ = 0;
  // Active fingers are packed to the front in id order: with fingers 0 and 3 held, GetTouch(1) is
  // finger 3.
  for (int id = 0; id < kMaxTouches; ++id) {
    Finger& f = fingers_[static_cast<std::size_t>(id)];
    const bool active = f.down || f.pressedEvent || f.releasedEvent || f.canceledEvent || f.releaseHeld;
    if (!active) continue;
    // A release that arrived together with its press is shown a frame later,
    // so that the touch is seen as Began and then Ended.
    if (f.pressedEvent && f.releasedEvent) {
      f.releasedEvent = false;
      f.releaseHeld = true;
    } else if (!f.pressedEvent && f.releaseHeld) {
      f.releaseHeld = false;
      f.releasedEvent = true;
    }
    Touch& t = touches_[static_cast<std::size_t>(touchCount_++)];
    t.fingerId = id;
    t.position = f.position;
    // On a press, lastPosition belongs to an earlier touch or hover, so the difference would be a
    // false jump.
    t.deltaPosition = f.pressedEvent ? Vec2{} : f.position - f.lastPosition;
    if (f.pressedEvent)
      t.phase = TouchPhase::Began;
    else if (f.canceledEvent)
      t.phase = TouchPhase::Canceled;
    else if (f.releasedEvent)
      t.phase = TouchPhase::Ended;
    else if (f.moved || !(t.deltaPosition == Vec2{}))
      t.phase = TouchPhase::Moved;
    else
      t.phase = TouchPhase::Stationary;
  }
  const Finger& primary = fingers_[0];
  pointerDown_ = primary.pressedEvent;
  pointerUp_ = primary.releasedEvent && !primary.canceledEvent;
  pointerCanceled_ = primary.canceledEvent;
  pointerHeld_ = primary.down || primary.releaseHeld;
  if (pointerDown_ || pointerHeld_ || pointerUp_ || pointerCanceled_) pointerPosition_ = primary.position;
  hoverPosition_ = primary.position;
  // The flag outlives the press by the release frame, so whoever handles PointerUp can still ask
  // whether the press began on the UI.
  if (!pointerDown_ && !pointerHeld_ && !pointerUp_) pointerOverUi_ = false;

  float zoom = pendingZoom_;
  pendingZoom_ = 0.0f;
  if (touchCount_ >= 2) {
    const Touch& a = touches_[0];
    const Touch& b = touches_[1];
    auto steady = [](const Touch& t) { return t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary; };
    if (steady(a) && steady(b)) {
      const float now = (a.position - b.position).Magnitude();
      // Position minus delta is where each finger was last frame. Fingers going from 200 to 250
      // pixels apart add (250 - 200) / 100 = 0.5.
      const float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Magnitude();
      zoom += (now - before) / kPinchPixelsPerZoomUnit;
    }
  }
  zoomDelta_ = zoom;

  // Runs for idle fingers too, so hovering does not build up a delta. The down and releaseHeld
  // flags must survive, since they carry a touch into the next frame.
  for (auto& f : fingers_) {
    f.pressedEvent = false;
    f.releasedEvent = false;
    f.canceledEvent = false;
    f.moved = false;
    f.lastPosition = f.position;
  }
}

// The listener stays attached.
void Input::Reset() {
  fingers_ = {};
  touches_ = {};
  touchCount_ = 0;
  pointerDown_ = pointerHeld_ = pointerUp_ = pointerCanceled_ = pointerOverUi_ = false;
  zoomDelta_ = pendingZoom_ = 0.0f;
  hoverPosition_ = {};
}

}  // namespace reaper
