#pragma once

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace reaper {

class Transform;

// The HUD's own length unit for motions given in "world" units (the coins'
// speed and scatter radius, the flying offer's path points): one HUD unit is
// kCanvasUnits canvas units, with HUD (0, 0) kOriginRaise canvas units above
// the centre of the screen canvas. A 750-wide canvas is thus 6 HUD units
// across and about 10.7 high at 9:16; the offer's swings (y from about
// -5.4 to 3 where the curve overshoots its steep climbs) stay on screen,
// and a coin covers 625 canvas units a second.
//
// HUD points (not lengths) follow the canvas's shape: x spans the canvas's
// width as it spans 750 units, and y shrinks with a canvas lower than
// kReferenceHeight (the origin's raise with it), so the offer wanders across
// a landscape window and stays on a short one.
namespace HudSpace {

inline constexpr float kCanvasUnits = 125.0f;
inline constexpr float kOriginRaise = 100.0f;
inline constexpr float kReferenceHeight = 1334.0f;

// Canvas units per HUD unit of a point on the present screen, across and up.
Vec2 PointUnits();
// The world position (on the screen canvas that `onCanvas` is drawn on) of
// the HUD point `hud`; its depth is dropped. Without a canvas the canvas is
// taken to sit at the world origin.
Vec3 ToWorld(Vec3 hud, const Transform* onCanvas);
// The HUD point of a world position on that canvas (depth 0).
Vec3 FromWorld(Vec3 world, const Transform* onCanvas);
// The screen canvas's point (from its bottom left) of the HUD point `hud`.
Vec2 ToCanvasPoint(Vec3 hud);
// A world length on the canvas in HUD units, and back.
inline float ToHud(float canvasLength) { return canvasLength / kCanvasUnits; }
inline float ToCanvas(float hudLength) { return hudLength * kCanvasUnits; }

// The world position of a UI object once its canvas has been laid out: the
// layout is otherwise written only when a frame is drawn or a tap is
// picked, so a headless game would read where the object was built.
Vec3 LaidOutPosition(const Transform& t);

// The position, on the screen canvas laid over a screen of `screenPixels`
// (Canvas::ScreenCanvasSize), of the viewport point (0..1 from the bottom
// left), from the canvas's bottom left.
Vec2 ViewportToCanvas(Vec2 viewport, Vec2 screenPixels);

}  // namespace HudSpace
}  // namespace reaper
