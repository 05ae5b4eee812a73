/*
 * Hands the two concrete collider types to ComponentRegistry, one Register call for each; a
 * further type needs its own.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"

namespace reaper {

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<SphereCollider>();
  ComponentRegistry::Register<BoxCollider>();
}

}  // namespace reaper
