/*
 * Registers the engine's two animation component types with ComponentRegistry, one templated call
 * for each type.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"

namespace reaper {

void RegisterAnimComponents() {
  ComponentRegistry::Register<Animator>();
  ComponentRegistry::Register<ParticleSystem>();
}

}  // namespace reaper
