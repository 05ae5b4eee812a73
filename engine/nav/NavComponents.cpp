/*
 * Makes the ground, obstacle and agent components known to the registry, handing it each class as
 * a template argument.
 */
#include "engine/nav/NavComponents.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/ComponentRegistry.h"

namespace reaper {

void RegisterNavComponents() {
  ComponentRegistry::Register<NavMeshSurface>();
  ComponentRegistry::Register<NavMeshObstacle>();
  ComponentRegistry::Register<NavMeshAgent>();
}

}  // namespace reaper
