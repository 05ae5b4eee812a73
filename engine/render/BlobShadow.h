#pragma once

#include "engine/scene/Component.h"

namespace reaper {

// A soft dark disc on the ground under its object: the moon's shadow of an
// actor or a prop, cheap enough for every one of them. It follows the
// object's x and z and stays at `height` (world) above the ground plane.
class BlobShadow : public Component {
  REAPER_COMPONENT(BlobShadow)

  float Radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r > 0 ? r : 0; }
  // How dark the centre is, 0 (none) .. 1 (black).
  float Strength() const { return strength_; }
  void SetStrength(float s) { strength_ = s < 0 ? 0 : (s > 1 ? 1 : s); }
  float Height() const { return height_; }

  // Template keys: "radius" (world units, default 0.5), "strength" (default
  // 0.55), "height" (default 0.02, just above a ground at y 0).
  void Read(const nlohmann::json& properties) override;

 private:
  float radius_ = 0.5f;
  float strength_ = 0.55f;
  float height_ = 0.02f;
};

}  // namespace reaper
