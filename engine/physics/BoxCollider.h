#pragma once

#include "engine/physics/Collider.h"

namespace reaper {

// A box around Center() along the object's axes, sized in local units and
// scaled with the object's world scale.
class BoxCollider : public Collider {
  REAPER_COMPONENT(BoxCollider)

  // Full edge lengths in local units, each >= 0.
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 s);

  WorldShape ComputeWorldShape() const override;
  // Adds "size" [x, y, z].
  void Read(const nlohmann::json& properties) override;

 private:
  Vec3 size_ = Vec3::One();
};

}  // namespace reaper
