#pragma once

#include "engine/base/Quat.h"
#include "engine/scene/Component.h"

namespace reaper {

// A pooled effect that keeps the world rotation it was spawned with, however
// its parent turns (in drawn frames: it only turns what is drawn), and goes
// back to the pool when its particles have stopped (the particle system
// reports its stop once per play).
class AutoRecycleFX : public Component {
  REAPER_COMPONENT(AutoRecycleFX)

  void Awake() override;
  void LateUpdate() override;
  void OnParticleSystemStopped() override;

  Quat defaultAngle;
};

}  // namespace reaper
