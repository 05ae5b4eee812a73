#pragma once

#include "engine/physics/TapSystem.h"
#include "engine/physics/TriggerSystem.h"

namespace reaper {

class Engine;

// Installs the physics frame systems on an engine: taps at the input stage,
// trigger contacts at the late-update stage. Destroy it before the engine.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  TriggerSystem& Triggers() { return triggers_; }
  TapSystem& Taps() { return taps_; }

 private:
  Engine& engine_;
  TriggerSystem triggers_;
  TapSystem taps_;
};

}  // namespace reaper
