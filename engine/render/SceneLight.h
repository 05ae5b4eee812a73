#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {

// The light of a scene, read by the renderer from the first active one it
// finds: the direction the moonlight travels (world), its colour, the
// ambient added everywhere, and the distance fog lit meshes fade into (a
// fog colour with alpha 0 means the camera's clear colour).
class SceneLight : public Component {
  REAPER_COMPONENT(SceneLight)

  Vec3 Direction() const { return direction_; }
  Color LightColor() const { return color_; }
  Color Ambient() const { return ambient_; }
  Color FogColor() const { return fogColor_; }
  float FogNear() const { return fogNear_; }
  float FogFar() const { return fogFar_; }

  // Template keys: "direction" [x, y, z], "color", "ambient", "fogColor",
  // "fogNear", "fogFar" (world units along the view).
  void Read(const nlohmann::json& properties) override;

 private:
  Vec3 direction_ = Vec3{0.35f, -1.0f, 0.55f}.Normalized();
  Color color_{0.85f, 0.82f, 0.75f, 1.0f};
  Color ambient_{0.38f, 0.4f, 0.48f, 1.0f};
  Color fogColor_{0, 0, 0, 0};
  float fogNear_ = 1.0e6f;
  float fogFar_ = 2.0e6f;
};

}  // namespace reaper
