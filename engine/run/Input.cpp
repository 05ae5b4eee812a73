#include "engine/run/Input.h"

namespace reaper {

void Input::FeedPointerDown(int fingerId, Vec2 position) {
  if (fingerId < 0 || fingerId >= kMaxTouches) return;
  Finger& f = fingers_[static_cast<std::size_t>(fingerId)];
  if (!f.down) f.pressedEvent = true;
  f.down = true;
  f.position = position;
}

void Input::FeedPointerMove(int fingerId, Vec2 position) {
  if (fingerId < 0 || fingerId >= kMaxTouches) return;
  Finger& f = fingers_[static_cast<std::size_t>(fingerId)];
  if (f.down && !(f.position == position)) f.moved = true;
  f.position = position;
}

void Input::FeedPointerUp(int fingerId, Vec2 position) {
  if (fingerId < 0 || fingerId >= kMaxTouches) return;
  Finger& f = fingers_[static_cast<std::size_t>(fingerId)];
  if (f.down || f.pressedEvent) f.releasedEvent = true;
  f.down = false;
  f.position = position;
}

void Input::FeedCancelAll() {
  for (auto& f : fingers_) {
    if (f.down) f.releasedEvent = true;
    f.down = false;
  }
}

void Input::BeginFrame() {
  touchCount_ = 0;
  for (int id = 0; id < kMaxTouches; ++id) {
    Finger& f = fingers_[static_cast<std::size_t>(id)];
    const bool active = f.down || f.pressedEvent || f.releasedEvent;
    if (!active) continue;
    Touch& t = touches_[static_cast<std::size_t>(touchCount_++)];
    t.fingerId = id;
    t.position = f.position;
    t.deltaPosition = f.pressedEvent ? Vec2{} : f.position - f.lastPosition;
    if (f.pressedEvent) t.phase = TouchPhase::Began;
    else if (f.releasedEvent) t.phase = TouchPhase::Ended;
    else if (f.moved) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    if (id == 0) {
      pointerPosition_ = f.position;
    }
  }
  const Finger& primary = fingers_[0];
  pointerDown_ = primary.pressedEvent;
  pointerUp_ = primary.releasedEvent;
  pointerHeld_ = primary.down;
  if (pointerDown_ || pointerHeld_ || pointerUp_) pointerPosition_ = primary.position;
  if (!pointerDown_ && !pointerHeld_ && !pointerUp_) pointerOverUi_ = false;
  zoomDelta_ = pendingZoom_;
  pendingZoom_ = 0.0f;
  for (auto& f : fingers_) {
    f.pressedEvent = false;
    f.releasedEvent = false;
    f.moved = false;
    f.lastPosition = f.position;
  }
}

void Input::Reset() {
  fingers_ = {};
  touches_ = {};
  touchCount_ = 0;
  pointerDown_ = pointerHeld_ = pointerUp_ = pointerOverUi_ = false;
  zoomDelta_ = pendingZoom_ = 0.0f;
}

}  // namespace reaper
