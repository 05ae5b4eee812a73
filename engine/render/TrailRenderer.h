#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {

// A ribbon behind a moving object: each LateUpdate the object's world
// position is dropped as a new point once it has moved MinVertexDistance
// from the last one, and points older than Time seconds fall off the tail.
// The renderer draws the points as a camera-facing strip from the head
// (Width, Color) to the tail (EndWidth, EndColor). Points live in a buffer of
// MaxPoints made when the component is set up: a frame never allocates, and
// when the buffer is full the oldest point goes first. Switching the object
// on starts a fresh trail, so a trail shown again never streaks back to
// where it was last seen. In frames nobody draws (Engine::Drawing() false)
// it keeps no points.
class TrailRenderer : public Component {
  REAPER_COMPONENT(TrailRenderer)

  struct Point {
    Vec3 position;
    float age = 0;  // seconds since it was dropped
  };

  TrailRenderer();

  // Settings (template keys in brackets).
  float Time() const { return time_; }  // ["time"] seconds a point lives, > 0
  void SetTime(float seconds) { time_ = seconds > 0.001f ? seconds : 0.001f; }
  float Width() const { return width_; }  // ["width"] world units at the head
  void SetWidth(float w) { width_ = w > 0 ? w : 0; }
  float EndWidth() const { return endWidth_; }  // ["endWidth"] at the tail
  void SetEndWidth(float w) { endWidth_ = w > 0 ? w : 0; }
  Color GetColor() const { return color_; }  // ["color"]
  void SetColor(Color c) { color_ = c; }
  Color EndColor() const { return endColor_; }  // ["endColor"]
  void SetEndColor(Color c) { endColor_ = c; }
  float MinVertexDistance() const { return minVertexDistance_; }  // ["minVertexDistance"]
  void SetMinVertexDistance(float d) { minVertexDistance_ = d > 0 ? d : 0; }
  std::size_t MaxPoints() const { return points_.size(); }  // ["maxPoints"] 2..1024
  void SetMaxPoints(std::size_t count);

  // Oldest first; the object's current position is not among them.
  std::size_t PointCount() const { return count_; }
  const Point& GetPoint(std::size_t i) const { return points_[(head_ + points_.size() - count_ + i) % points_.size()]; }
  void Clear() { count_ = 0; }

  // Ages the points by `deltaTime` and drops the current position as LateUpdate does.
  void Tick(float deltaTime);

  void Read(const nlohmann::json& properties) override;
  void OnEnable() override { Clear(); }
  void LateUpdate() override;

 private:
  std::vector<Point> points_;  // ring buffer
  std::size_t head_ = 0;       // where the next point goes
  std::size_t count_ = 0;
  float time_ = 0.5f;
  float width_ = 0.5f;
  float endWidth_ = 0.0f;
  float minVertexDistance_ = 0.1f;
  Color color_ = Color::White();
  Color endColor_{1.0f, 1.0f, 1.0f, 0.0f};
};

}  // namespace reaper
