#pragma once

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {

// Spins its object at a constant rate (in drawn frames only: the spin is
// only ever seen).
//
// Template keys: "speed" [x, y, z], degrees per second about the local axes.
class RotateProxy : public Component {
  REAPER_COMPONENT(RotateProxy)

  void Update() override;
  void Read(const nlohmann::json& properties) override;

  Vec3 speed;
};

}  // namespace reaper
