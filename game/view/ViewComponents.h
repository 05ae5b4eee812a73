#pragma once

namespace reaper {

// Registers the component types of the world views with the component registry.
void RegisterViewComponents();

}  // namespace reaper
