/*
 * Converts between HUD points, world positions on the canvas and canvas points. The conversions
 * share one scale and one raised origin, so FromWorld undoes ToWorld across and up for the same
 * canvas and screen size. The size is read on each call, so values from before a resize should not
 * be mixed with later ones.
 */
#include "game/ui/HudSpace.h"

#include <algorithm>
#include <cmath>

#include "engine/run/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace reaper::HudSpace {
namespace {

// The canvas's centre in the world, raised by the origin's share.
Vec3 CanvasOrigin(const Transform* onCanvas) {
  // The raise shrinks with the vertical scale: on a canvas 667 high the scale is 62.5, so the
  // raise is 50 instead of 100.
  const float raise = kOriginRaise * PointUnits().y / kCanvasUnits;
  if (!onCanvas) return Vec3(0.0f, raise, 0.0f);
  const auto* rect = onCanvas->GetGameObject().GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  if (!canvas) return Vec3(0.0f, raise, 0.0f);
  // The root canvas's rectangle is centred on its pivot; move to its centre.
  const RectTransform& r = canvas->GetRectTransform();
  const UiRect box = r.Rect();
  const Vec2 centre = box.Center();
  const Vec3 pivot = canvas->GetTransform().Position();
  return {pivot.x + centre.x, pivot.y + centre.y + raise, pivot.z};
}

}  // namespace

Vec2 PointUnits() {
  const Vec2 size = Canvas::ScreenCanvasSize(Screen::Width(), Screen::Height());
  // Only the height is capped: a canvas 1500 wide doubles the horizontal scale to 250, while one
  // taller than 1334 keeps 125 upward.
  return {kCanvasUnits * size.x / Canvas::kReferenceWidth, kCanvasUnits * std::min(1.0f, size.y / kReferenceHeight)};
}

Vec3 ToWorld(Vec3 hud, const Transform* onCanvas) {
  const Vec3 o = CanvasOrigin(onCanvas);
  const Vec2 u = PointUnits();
  return {o.x + hud.x * u.x, o.y + hud.y * u.y, o.z};
}

Vec3 FromWorld(Vec3 world, const Transform* onCanvas) {
  const Vec3 o = CanvasOrigin(onCanvas);
  const Vec2 u = PointUnits();
  return {(world.x - o.x) / u.x, (world.y - o.y) / u.y, 0.0f};
}

Vec2 ToCanvasPoint(Vec3 hud) {
  const Vec2 size = Canvas::ScreenCanvasSize(Screen::Width(), Screen::Height());
  const Vec2 u = PointUnits();
  // On a canvas of 750 by 1334, HUD (0, 0) lands at (375, 767), the centre plus the raise of 100.
  return {size.x * 0.5f + hud.x * u.x, size.y * 0.5f + kOriginRaise * u.y / kCanvasUnits + hud.y * u.y};
}

Vec3 LaidOutPosition(const Transform& t) {
  // An object without a RectTransform or a canvas has no layout to update, so its position is
  // returned as it stands.
  if (const auto* rect = t.GetGameObject().GetComponent<RectTransform>())
    if (Canvas* canvas = rect->GetCanvas()) canvas->UpdateLayout();
  return t.Position();
}

Vec2 ViewportToCanvas(Vec2 viewport, Vec2 screenPixels) {
  const Vec2 size = Canvas::ScreenCanvasSize(static_cast<int>(std::lround(screenPixels.x)),
                                             static_cast<int>(std::lround(screenPixels.y)));
  return {viewport.x * size.x, viewport.y * size.y};
}

}  // namespace reaper::HudSpace
