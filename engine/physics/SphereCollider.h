#pragma once

#include "engine/physics/Collider.h"

namespace reaper {

// A sphere around Center(); the world radius grows with the largest axis of
// the object's world scale.
class SphereCollider : public Collider {
  REAPER_COMPONENT(SphereCollider)

  // Local units, >= 0.
  float Radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r > 0.0f ? r : 0.0f;
    NoteShapeChange();
  }

  WorldShape ComputeWorldShape() const override;
  // The same placement written into `shape`: its kind, centre, radius and
  // bounds (the rotation is left as it is; a sphere never reads it).
  void PlaceInto(WorldShape& shape) const;
  // Adds "radius".
  void Read(const nlohmann::json& properties) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace reaper
