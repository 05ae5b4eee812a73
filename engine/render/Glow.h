#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace reaper {

// A soft disc of light added over what is behind it: a pool of lamplight
// lying flat on the ground (`flat`), or a halo facing the camera round its
// object (a ghost's glow). Every glow of a frame is drawn in one batch,
// after the blob shadows and before the rest of the see-through world, so
// a ghost's veil lies over its own halo.
class Glow : public Component {
  REAPER_COMPONENT(Glow)

  float Radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r > 0 ? r : 0; }
  // The light's colour; its alpha is how bright the centre is (0..1).
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool Flat() const { return flat_; }
  // A flat glow lies at this height (world), a halo at its object's place.
  float Height() const { return height_; }

  // Template keys: "radius" (world units, default 1), "color" ([r, g, b, a]
  // or "#RRGGBBAA", default a warm lamp's light at half strength), "flat"
  // (default false), "height" (default 0.03, just above the blob shadows).
  void Read(const nlohmann::json& properties) override;

 private:
  float radius_ = 1.0f;
  Color color_{1.0f, 0.78f, 0.45f, 0.5f};
  bool flat_ = false;
  float height_ = 0.03f;
};

}  // namespace reaper
