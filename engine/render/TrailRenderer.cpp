/*
 * Keeps the trail's points in a ring buffer, where head_ is the next slot to write and count_ says
 * how many slots behind it are live. A tick ages the points, drops expired ones from the tail,
 * then may add the current position.
 */
#include "engine/render/TrailRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/render/RenderJson.h"
#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"

namespace reaper {

TrailRenderer::TrailRenderer() { points_.resize(64); }

void TrailRenderer::SetMaxPoints(std::size_t count) {
  // The lower bound also keeps the modulo by the buffer size from dividing by zero.
  count = count < 2 ? 2 : (count > 1024 ? 1024 : count);
  points_.assign(count, Point{});
  head_ = 0;
  count_ = 0;
}

void TrailRenderer::Tick(float deltaTime) {
  // Adding the size before subtracting keeps the unsigned index from wrapping: with 64 slots,
  // head_ 2 and count_ 5, the oldest point is at (2 + 64 - 5) % 64 = 61.
  for (std::size_t i = 0; i < count_; ++i)
    points_[(head_ + points_.size() - count_ + i) % points_.size()].age += deltaTime;
  // The tail is the oldest: drop from there while it has outlived Time.
  while (count_ > 0 && GetPoint(0).age > time_) --count_;
  const Vec3 here = GetTransform().Position();
  if (count_ > 0 && Vec3::Distance(GetPoint(count_ - 1).position, here) < minVertexDistance_) return;
  points_[head_] = Point{here, 0.0f};
  head_ = (head_ + 1) % points_.size();
  // In a full buffer the write above replaced the oldest point, so the count stays.
  if (count_ < points_.size()) ++count_;
}

void TrailRenderer::LateUpdate() {
  // A ribbon is only ever seen: without drawing it keeps no points, so a
  // frame drawn later starts it afresh.
  if (Engine::Drawing())
    Tick(reaper::Time::DeltaTime());
  else
    Clear();
}

void TrailRenderer::Read(const nlohmann::json& p) {
  float f = time_;
  RenderJson::ReadFloat(p, "time", f, "TrailRenderer");
  SetTime(f);
  f = width_;
  RenderJson::ReadFloat(p, "width", f, "TrailRenderer");
  SetWidth(f);
  f = endWidth_;
  RenderJson::ReadFloat(p, "endWidth", f, "TrailRenderer");
  SetEndWidth(f);
  f = minVertexDistance_;
  RenderJson::ReadFloat(p, "minVertexDistance", f, "TrailRenderer");
  SetMinVertexDistance(f);
  RenderJson::ReadColor(p, "color", color_, "TrailRenderer");
  RenderJson::ReadColor(p, "endColor", endColor_, "TrailRenderer");
  int n = static_cast<int>(points_.size());
  RenderJson::ReadInt(p, "maxPoints", n, "TrailRenderer");
  // SetMaxPoints empties the trail, so it runs only on a real change. A negative number becomes 0
  // before the unsigned cast and is then raised to 2.
  if (n != static_cast<int>(points_.size())) SetMaxPoints(static_cast<std::size_t>(n < 0 ? 0 : n));
}

}  // namespace reaper
