/*
 * Converts between HUD units, world positions on the canvas and viewport points. `ToWorld` and
 * `FromWorld` both take their origin from `CanvasOrigin`, which keeps them inverse to each other
 * in x and y.
 */
#include "game/ui/HudSpace.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace reaper::HudSpace {
namespace {

Vec3 CanvasOrigin(const Transform* onCanvas) {
  if (!onCanvas) return Vec3(0.0f, kOriginRaise, 0.0f);
  const auto* rect = onCanvas->GetGameObject().GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  if (!canvas) return Vec3(0.0f, kOriginRaise, 0.0f);
  // The root canvas's rectangle is centred on its pivot; move to its centre.
  const RectTransform& r = canvas->GetRectTransform();
  const UiRect box = r.Rect();
  const Vec2 centre = box.Center();
  const Vec3 pivot = canvas->GetTransform().Position();
  return {pivot.x + centre.x, pivot.y + centre.y + kOriginRaise, pivot.z};
}

}  // namespace

Vec3 ToWorld(Vec3 hud, const Transform* onCanvas) {
  const Vec3 o = CanvasOrigin(onCanvas);
  // Without a canvas, HUD (1, 2) becomes (125, 350, 0): 2 x 125 plus the raise of 100. `FromWorld`
  // turns that back into (1, 2).
  return {o.x + hud.x * kCanvasUnits, o.y + hud.y * kCanvasUnits, o.z};
}

Vec3 FromWorld(Vec3 world, const Transform* onCanvas) {
  const Vec3 o = CanvasOrigin(onCanvas);
  return {(world.x - o.x) / kCanvasUnits, (world.y - o.y) / kCanvasUnits, 0.0f};
}

Vec3 LaidOutPosition(const Transform& t) {
  if (const auto* rect = t.GetGameObject().GetComponent<RectTransform>())
    if (Canvas* canvas = rect->GetCanvas()) canvas->UpdateLayout();
  return t.Position();
}

Vec2 ViewportToCanvas(Vec2 viewport, Vec2 screenPixels) {
  // A width of zero or less is replaced by 1 to avoid dividing by it. Both axes scale by reference
  // width over screen width: on 1080 x 1920 the viewport centre becomes (375, 666.7).
  const float w = screenPixels.x > 0.0f ? screenPixels.x : 1.0f;
  return {viewport.x * Canvas::kReferenceWidth, viewport.y * screenPixels.y * Canvas::kReferenceWidth / w};
}

}  // namespace reaper::HudSpace
