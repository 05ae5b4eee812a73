#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/run/Engine.h"
#include "engine/scene/ComponentRegistry.h"

namespace reaper {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  engine_.AddSystem(FrameStage::Input, &taps_);
  engine_.AddSystem(FrameStage::LateUpdate, &triggers_);
}

PhysicsWorld::~PhysicsWorld() {
  engine_.RemoveSystem(&taps_);
  engine_.RemoveSystem(&triggers_);
}

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<SphereCollider>();
  ComponentRegistry::Register<BoxCollider>();
}

}  // namespace reaper
