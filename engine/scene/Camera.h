#pragma once

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ray.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {

// A perspective camera looking along its object's forward (+Z) with its up
// (+Y), drawing the whole screen (engine/run/Screen.h, pixels).
//
// Coordinate systems:
//   viewport: x, y in 0..1 from the bottom-left corner to the top-right; z is
//             the depth in world units in front of the camera (negative:
//             behind it).
//   screen:   pixels, origin at the bottom-left, y up (as Input reports).
//   view:     the camera's own frame, left-handed like the world (+z ahead).
//   clip:     OpenGL clip space from ProjectionMatrix() (see Mat4::Perspective):
//             depth near..far maps to NDC -1..1, no mirroring, so world
//             winding is screen winding.
class Camera : public Component {
  REAPER_COMPONENT(Camera)

  ~Camera() override;

  // The camera marked main if one is live, else the first camera that became
  // live (enabled on an active object); nullptr when there is none.
  static Camera* Main();

  // The field of view in degrees, clamped to 1..179: the angle up the screen
  // on a portrait or square screen; on a landscape one it is narrower up the
  // screen (tan of the half angle over aspect^0.75) and so wider across
  // (times aspect^0.25): a turned phone shows the world larger, not a wide
  // strip of it, and still the graveyard's depth.
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  // The angle up the screen the projection uses, degrees.
  float VerticalFieldOfView() const;
  // Clip planes, world units; 0 < near < far (bad values are corrected).
  float NearClipPlane() const { return near_; }
  float FarClipPlane() const { return far_; }
  void SetClipPlanes(float nearClip, float farClip);
  // Width / height of the screen.
  float Aspect() const;
  Color ClearColor() const { return clearColor_; }
  void SetClearColor(Color c) { clearColor_ = c; }
  bool IsMarkedMain() const { return markedMain_; }
  void SetMarkedMain(bool main) { markedMain_ = main; }

  // World to view space, from the object's world position and rotation.
  Mat4 ViewMatrix() const;
  // View to OpenGL clip space.
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  Vec3 WorldToViewportPoint(Vec3 world) const;
  // x, y in pixels (bottom-left origin), z as in the viewport.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The world point at viewport (x, y) and `z` world units in front.
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // From the near plane through the pixel, direction unit length.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ViewportPointToRay(Vec2 viewport) const;

  // Template keys: "fieldOfView", "nearClipPlane", "farClipPlane",
  // "clearColor" [r, g, b(, a)], "main".
  void Read(const nlohmann::json& properties) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  Color clearColor_{0.19f, 0.3f, 0.47f, 1.0f};
  bool markedMain_ = false;
};

}  // namespace reaper
