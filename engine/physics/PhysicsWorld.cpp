/*
 * Gives the engine pointers to two member systems on construction and takes them back on
 * destruction, before those members go away.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/run/Engine.h"

namespace reaper {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  engine_.AddSystem(FrameStage::Input, &taps_);
  engine_.AddSystem(FrameStage::LateUpdate, &triggers_);
}

PhysicsWorld::~PhysicsWorld() {
  engine_.RemoveSystem(&taps_);
  engine_.RemoveSystem(&triggers_);
}

}  // namespace reaper
