#pragma once

namespace reaper {

// Makes Animator and ParticleSystem known to templates.
void RegisterAnimComponents();

}  // namespace reaper
