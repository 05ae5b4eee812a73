#pragma once

namespace reaper {

// Registers the component types of the actors (people, reapers, ghosts,
// scene helpers, effects) with the component registry.
void RegisterActorComponents();

}  // namespace reaper
