#pragma once

namespace reaper {

// Registers MeshRenderer, SpriteRenderer, ParticleRenderer and Camera with the ComponentRegistry so
// templates can name them. Safe to call more than once.
void RegisterRenderComponents();

}  // namespace reaper
