/*
 * Holds what drawn UI elements share: a colour with its fade, the link to the rectangle, and the
 * test for whether a screen point hits it. The hit test takes one of two paths: on a screen-space
 * canvas the point is brought into the graphic's local space, otherwise the corners are projected
 * to the screen. The rectangle is looked up on first use and then kept.
 */
#include "engine/ui/Graphic.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNumber.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"

namespace reaper {
namespace {
// Positive when p lies to the left of the line from a to b, negative to the right, zero on it.
float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Whether p is inside the convex quad a-b-c-d (either winding).
bool InQuad(const std::array<Vec2, 4>& q, Vec2 p) {
  // An inside point is on the same side of all four edges, whichever way the corners run. A point
  // on an edge gives 0 there and sets neither flag, so it counts as inside.
  bool anyNeg = false, anyPos = false;
  for (std::size_t i = 0; i < 4; ++i) {
    const float c = Cross(q[i], q[(i + 1) % 4], p);
    anyNeg = anyNeg || c < 0.0f;
    anyPos = anyPos || c > 0.0f;
  }
  return !(anyNeg && anyPos);
}

// "#FF8000" gives 1, 128/255 (about 0.5), 0 and alpha 1. The digits are checked first because
// strtol would quietly stop at a bad one; `out` is written only after that.
bool ParseHex(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  auto byte = [&](std::size_t at) {
    return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
  };
  out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
  return true;
}
}  // namespace

RectTransform& Graphic::GetRectTransform() const {
  // Const callers can still add a component here on the first call.
  if (!rect_) {
    rect_ = GetGameObject().GetComponent<RectTransform>();
    if (!rect_) rect_ = GetGameObject().AddComponent<RectTransform>();
  }
  return *rect_;
}

Canvas* Graphic::GetCanvas() const { return GetRectTransform().GetCanvas(); }

bool Graphic::ContainsScreenPoint(Vec2 screen) const {
  const Canvas* canvas = GetCanvas();
  if (!canvas) return false;
  const RectTransform& rt = GetRectTransform();
  const UiRect r = rt.Rect();
  // UiRect::Contains counts edges as inside, so an empty rectangle could otherwise still be hit.
  if (r.width <= 0.0f || r.height <= 0.0f) return false;
  const Transform& t = GetTransform();
  const Vec3 scale = t.LossyScale();
  // A window shrunk to nothing (scale 0 while it opens) covers nothing.
  if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f) return false;

  if (canvas->GetRenderMode() == RenderMode::ScreenSpace) {
    const Vec2 c = canvas->ScreenToCanvas(screen);
    const UiRect cr = canvas->GetRectTransform().Rect();
    // Adding the rectangle's corner moves the origin from the canvas's bottom-left to its pivot:
    // with width 750 and pivot 0.5, x = 0 becomes -375.
    const Vec3 world = canvas->GetTransform().TransformPoint({c.x + cr.x, c.y + cr.y, 0.0f});
    const Vec3 local = t.InverseTransformPoint(world);
    return r.Contains({local.x, local.y});
  }
  const Camera* camera = Camera::Main();
  if (!camera) return false;
  std::array<Vec3, 4> world;
  rt.GetWorldCorners(world);
  std::array<Vec2, 4> onScreen;
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec3 s = camera->WorldToScreenPoint(world[i]);
    // One corner behind the camera rejects the whole graphic, as its projection would not form a
    // usable quad.
    if (s.z <= 0.0f) return false;  // behind the camera
    onScreen[i] = {s.x, s.y};
  }
  return InQuad(onScreen, screen);
}

Tween Graphic::DoFade(float to, float seconds) {
  return Tweens::Fade(
      this, [this] { return color_.a; }, [this](float a) { color_.a = a; }, to, seconds);
}

bool Graphic::ParseColor(const nlohmann::json& v, Color& out) {
  if (v.is_string()) return ParseHex(v.get<std::string>(), out);
  if (!v.is_array() || v.size() < 3) return false;
  // Every element must be a number, even those past the fourth, which are then ignored. Checking
  // before the assignment keeps `out` unchanged on failure.
  for (const auto& e : v)
    if (!e.is_number()) return false;
  out = {JsonNumber::ToFloat(v[0]), JsonNumber::ToFloat(v[1]), JsonNumber::ToFloat(v[2]),
         v.size() > 3 ? JsonNumber::ToFloat(v[3]) : 1.0f};
  return true;
}

void Graphic::Read(const nlohmann::json& p) {
  if (auto it = p.find("color"); it != p.end() && !ParseColor(*it, color_))
    Log::Error("graphic on " + GetGameObject().Name() + ": unreadable color " + it->dump() + "; white used");
  UiJson::ReadBool(p, "raycastTarget", raycastTarget_);
}

// The fade's lambdas hold `this`, so no tween may outlive the graphic.
Graphic::~Graphic() { TweenManager::KillEverywhere(this); }

void Graphic::OnDestroy() { TweenManager::KillEverywhere(this); }

}  // namespace reaper
