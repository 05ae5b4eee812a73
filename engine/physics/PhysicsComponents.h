#pragma once

namespace reaper {

// Makes SphereCollider and BoxCollider known to templates.
void RegisterPhysicsComponents();

}  // namespace reaper
