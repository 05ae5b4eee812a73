#pragma once

namespace reaper {

// Registers NavMeshSurface, NavMeshObstacle and NavMeshAgent with the
// ComponentRegistry, so templates can name them. Call once at start-up.
void RegisterNavComponents();

}  // namespace reaper
