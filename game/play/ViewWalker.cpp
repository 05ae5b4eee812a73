#include "game/play/ViewWalker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "game/play/TapTargets.h"

namespace reaper {
namespace {

// Frames a drag's finger takes to move, and a pinch's.
constexpr int kDragFrames = 8;
constexpr int kPinchFrames = 40;
// A drag moved the view along an axis when the place moved on screen by at
// least this share of the finger's movement along it. Small: a far place
// moves a few pixels for a drag that carries a near one across the screen,
// and taking that for the view's edge gave up on house 5's plot.
constexpr float kMovedShare = 0.03f;
// Finger movement along an axis below this many pixels says nothing about it.
constexpr float kAxisPixels = 8.0f;
// Within this share of the screen's width (height) of the middle, a place
// is as central along that axis as a drag needs to bring it.
constexpr float kNearMiddle = 0.1f;

std::string Point(Vec2 p) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return buf;
}

}  // namespace

Gesture Gesture::TapAt(Vec2 at) {
  Gesture g;
  GestureFrame down, up;
  down.fingers[0] = {GestureFrame::Act::Down, at};
  up.fingers[0] = {GestureFrame::Act::Up, at};
  g.frames_ = {down, up};
  return g;
}

Gesture Gesture::Drag(Vec2 from, Vec2 by) {
  Gesture g;
  for (int i = 0; i <= kDragFrames; ++i) {
    GestureFrame f;
    const Vec2 at = from + by * (static_cast<float>(i) / kDragFrames);
    f.fingers[0] = {i == 0 ? GestureFrame::Act::Down : GestureFrame::Act::Move, at};
    g.frames_.push_back(f);
  }
  GestureFrame still, up;  // held still a frame, then released
  still.fingers[0] = {GestureFrame::Act::Move, from + by};
  up.fingers[0] = {GestureFrame::Act::Up, from + by};
  g.frames_.push_back(still);
  g.frames_.push_back(up);
  return g;
}

Gesture Gesture::Pinch(Vec2 centre, float fromApart, float toApart) {
  // The first finger stays put, so the press that the view takes for the
  // start of a drag never moves it; both fingers lift on the same frame.
  // The second lies towards the middle of the screen, so it stays on it.
  Gesture g;
  const Vec2 first = centre;
  const float sx = centre.x > static_cast<float>(Screen::Width()) * 0.5f ? -0.6f : 0.6f;
  const float sy = centre.y > static_cast<float>(Screen::Height()) * 0.5f ? -0.8f : 0.8f;
  auto second = [&](float apart) { return centre + Vec2{apart * sx, apart * sy}; };
  GestureFrame down;
  down.fingers[0] = {GestureFrame::Act::Down, first};
  down.fingers[1] = {GestureFrame::Act::Down, second(fromApart)};
  g.frames_.push_back(down);
  for (int i = 1; i <= kPinchFrames; ++i) {
    GestureFrame f;
    const float t = static_cast<float>(i) / kPinchFrames;
    f.fingers[1] = {GestureFrame::Act::Move, second(fromApart + (toApart - fromApart) * t)};
    g.frames_.push_back(f);
  }
  GestureFrame up;
  up.fingers[0] = {GestureFrame::Act::Up, first};
  up.fingers[1] = {GestureFrame::Act::Up, second(toApart)};
  g.frames_.push_back(up);
  return g;
}

void Gesture::FeedNext() {
  if (Done()) return;
  const GestureFrame& f = frames_[next_++];
  for (int id = 0; id < 2; ++id) {
    const GestureFrame::Finger& finger = f.fingers[static_cast<std::size_t>(id)];
    switch (finger.act) {
      case GestureFrame::Act::Down:
        Input::FeedPointerDown(id, finger.at);
        break;
      case GestureFrame::Act::Move:
        Input::FeedPointerMove(id, finger.at);
        break;
      case GestureFrame::Act::Up:
        Input::FeedPointerUp(id, finger.at);
        break;
      case GestureFrame::Act::None:
        break;
    }
  }
}

void ViewWalker::Reset() { *this = ViewWalker{}; }

std::optional<Gesture> ViewWalker::Next(const Scene& scene, Vec3 world, std::string& description) {
  const Camera* camera = Camera::Main();
  if (!camera || tried_ >= kMaxGestures) return std::nullopt;
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  const Vec3 s3 = camera->WorldToScreenPoint(world);
  const Vec2 seen{s3.x, s3.y};
  Vec2 toward = seen - Vec2{w * 0.5f, h * 0.5f};
  if (s3.z <= 0.0f) toward = toward * -1.0f;  // behind the camera the projection mirrors

  // What the last gesture did: a drag that left the place where it was
  // along an axis met the view's edge there.
  if (last_ == Last::Drag) {
    const Vec2 moved = seen - lastSeen_;
    auto blocked = [](float finger, float place) {
      return std::fabs(finger) >= kAxisPixels && std::fabs(place) < kMovedShare * std::fabs(finger);
    };
    if (blocked(lastMove_.x, moved.x)) blocked_[lastMove_.x < 0.0f ? 0 : 1] = true;
    if (blocked(lastMove_.y, moved.y)) blocked_[lastMove_.y < 0.0f ? 2 : 3] = true;
  } else if (last_ == Last::Pinch) {
    if (camera->FieldOfView() <= lastFov_ + 0.5f) widest_ = true;
  }

  // The finger moves against the way the view should go, at most a third
  // of the screen per drag, and not in a direction found blocked.
  const float limit = std::min(w, h) / 3.0f;
  Vec2 move = toward * -1.0f;
  // Near enough the middle along an axis: no drag along it, which would
  // only creep the place closer in ever smaller steps.
  if (std::fabs(move.x) < w * kNearMiddle) move.x = 0.0f;
  if (std::fabs(move.y) < h * kNearMiddle) move.y = 0.0f;
  auto isBlocked = [&](Vec2 m) {
    return (m.x < 0.0f && blocked_[0]) || (m.x > 0.0f && blocked_[1]) || (m.y < 0.0f && blocked_[2]) ||
           (m.y > 0.0f && blocked_[3]);
  };
  if (move.x != 0.0f && isBlocked({move.x, 0.0f})) move.x = 0.0f;
  if (move.y != 0.0f && isBlocked({0.0f, move.y})) move.y = 0.0f;
  auto drag = [&](Vec2 m) -> std::optional<Gesture> {
    const auto start = TapTargets::OpenGround(scene, m);
    if (!start) return std::nullopt;
    last_ = Last::Drag;
    lastSeen_ = seen;
    lastMove_ = m;
    ++tried_;
    description = "drag the view from " + Point(*start) + " by " + Point(m);
    return Gesture::Drag(*start, m);
  };
  // Only a nudge along the axes the view can still move, or the place is
  // as near the middle as it gets.
  const float length = move.Magnitude();
  if (length >= 1.0f && !widest_)
    if (auto g = drag(move * (std::min(limit, length) / length))) return g;
  if (widest_) {
    // The widest view and the place still out: to either side in turn, to
    // its edge, without bringing the place back to the middle in between.
    // A side is done at its edge, or once the place nears that side of the screen.
    if (seen.x < w * kNearMiddle) blocked_[0] = true;
    if (seen.x > w * (1.0f - kNearMiddle)) blocked_[1] = true;
    for (const Vec2 side : {Vec2{-limit, 0.0f}, Vec2{limit, 0.0f}})
      if (!isBlocked(side))
        if (auto g = drag(side)) return g;
    return std::nullopt;
  }
  // Pinch the fingers together: the view widens and far places come in.
  const float apart = std::min(w, h) * 0.4f;
  const auto centre = TapTargets::OpenGround(scene, {});
  if (!centre) return std::nullopt;
  last_ = Last::Pinch;
  lastSeen_ = seen;
  lastFov_ = camera->FieldOfView();
  ++tried_;
  description = "pinch the view wider at " + Point(*centre);
  return Gesture::Pinch(*centre, apart, apart * 0.3f);
}

}  // namespace reaper
