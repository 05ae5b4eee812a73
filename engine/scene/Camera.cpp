/*
 * Keeps the list of live cameras and converts points between world, viewport (0 to 1 across the
 * surface) and screen pixels. Screen conversions go through the viewport ones, which use the
 * transform, the vertical field of view and the aspect; z carries the depth in view space through
 * each step. The transform and the Screen size are read on each call, so results follow a move or
 * a resize at once.
 */
#include "engine/scene/Camera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/run/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNumber.h"

namespace reaper {
namespace {
// Live cameras in the order they became live.
std::vector<Camera*>& LiveCameras() {
  // Built on first use, so it exists before the first camera is added.
  static std::vector<Camera*> cameras;
  return cameras;
}

// Does nothing for a camera that is not listed, so OnDisable and the destructor may both call it.
void Forget(Camera* camera) {
  auto& list = LiveCameras();
  list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}
}  // namespace

Camera::~Camera() { Forget(this); }

// The first live camera marked as main wins; without one it is the camera that has been live
// longest.
Camera* Camera::Main() {
  const auto& list = LiveCameras();
  for (Camera* c : list)
    if (c->markedMain_) return c;
  return list.empty() ? nullptr : list.front();
}

void Camera::OnEnable() {
  // Keeps one entry per camera; enabling again moves it to the back of the order.
  Forget(this);
  LiveCameras().push_back(this);
}

void Camera::OnDisable() { Forget(this); }

void Camera::SetFieldOfView(float degrees) {
  if (!std::isfinite(degrees)) return;
  // At 0 degrees the half-angle tangent is 0 and the viewport conversions would divide by it; at
  // 180 it has no finite value.
  fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
  // Both planes change together or not at all.
  if (!std::isfinite(nearClip) || !std::isfinite(farClip) || nearClip <= 0.0f || farClip <= nearClip) {
    Log::Warning("Camera: clip planes must satisfy 0 < near < far; keeping the current ones");
    return;
  }
  near_ = nearClip;
  far_ = farClip;
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

// On a landscape surface the half-angle tangent shrinks by aspect^0.75, so the view gets lower
// while its width still grows by aspect^0.25. With 60 degrees at 16:9, 0.577 / 1.540 = 0.375,
// which is about 41 degrees. Portrait and square surfaces use the set angle as it is.
float Camera::VerticalFieldOfView() const {
  const float aspect = Aspect();
  if (!(aspect > 1.0f)) return fieldOfView_;
  return 2.0f * std::atan(std::tan(fieldOfView_ * Mathf::kDeg2Rad * 0.5f) / std::pow(aspect, 0.75f)) / Mathf::kDeg2Rad;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  return Mat4::View(t.Position(), t.Rotation());
}

Mat4 Camera::ProjectionMatrix() const { return Mat4::Perspective(VerticalFieldOfView(), Aspect(), near_, far_); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  // Straight from view space: the same result as clip / w, without the depth
  // precision loss of the projection.
  const Vec3 v = ViewMatrix().MultiplyPoint3x4(world);
  const float tanHalf = std::tan(VerticalFieldOfView() * Mathf::kDeg2Rad * 0.5f);
  // Keeps a point in the camera's own plane from dividing by zero. The returned z is the real
  // depth, negative behind the camera, where x and y come out mirrored; check z before using them.
  const float depth = std::abs(v.z) > 1e-7f ? v.z : 1e-7f;
  const float ndcX = v.x / (depth * tanHalf * Aspect());
  const float ndcY = v.y / (depth * tanHalf);
  return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, v.z};
}

// Undoes WorldToViewportPoint. The viewport's z is depth along the camera's forward axis, not
// distance along the ray: at 90 degrees and aspect 1, (1, 0.5, 10) becomes the local point (10, 0,
// 10).
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const float tanHalf = std::tan(VerticalFieldOfView() * Mathf::kDeg2Rad * 0.5f);
  const float z = viewport.z;
  const Vec3 local{(viewport.x * 2.0f - 1.0f) * z * tanHalf * Aspect(), (viewport.y * 2.0f - 1.0f) * z * tanHalf, z};
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  // Screen::SetSize keeps both sides at 1 or more, so this never divides by zero.
  return {screen.x / static_cast<float>(Screen::Width()), screen.y / static_cast<float>(Screen::Height()), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  return {viewport.x * static_cast<float>(Screen::Width()), viewport.y * static_cast<float>(Screen::Height()),
          viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  // The ray starts on the near plane. Depth 0 would not do as one of the two points, since there
  // every viewport point falls on the camera's position.
  const Vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, near_});
  const Vec3 onFar = ViewportToWorldPoint({viewport.x, viewport.y, near_ + 1.0f});
  return Ray(onNear, onFar - onNear);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
  return ViewportPointToRay({v.x, v.y});
}

// A key that is absent or of the wrong type leaves its present value alone.
void Camera::Read(const nlohmann::json& p) {
  if (!p.is_object()) return;
  if (auto it = p.find("fieldOfView"); it != p.end() && it->is_number()) SetFieldOfView(JsonNumber::ToFloat(*it));
  // Both planes are gathered before they are set, since one at a time could be refused: moving
  // from 1..300 to 500..1000, a near of 500 fails against the old far of 300.
  float n = near_, f = far_;
  if (auto it = p.find("nearClipPlane"); it != p.end() && it->is_number()) n = JsonNumber::ToFloat(*it);
  if (auto it = p.find("farClipPlane"); it != p.end() && it->is_number()) f = JsonNumber::ToFloat(*it);
  if (n != near_ || f != far_) SetClipPlanes(n, f);
  if (auto it = p.find("clearColor"); it != p.end() && it->is_array() && it->size() >= 3) {
    bool numbers = true;
    // One element that is not a number rejects the whole colour; a missing fourth one counts as 1.
    for (const auto& e : *it) numbers = numbers && e.is_number();
    if (numbers)
      clearColor_ = {JsonNumber::ToFloat((*it)[0]), JsonNumber::ToFloat((*it)[1]), JsonNumber::ToFloat((*it)[2]),
                     it->size() >= 4 ? JsonNumber::ToFloat((*it)[3]) : 1.0f};
  }
  if (auto it = p.find("main"); it != p.end() && it->is_boolean()) markedMain_ = it->get<bool>();
}

}  // namespace reaper
