#include "game/actors/ActorComponents.h"

#include "engine/scene/ComponentRegistry.h"

namespace reaper {

void RegisterActorComponents() {
  // Each actor component adds its line here: ComponentRegistry::Register<T>();
}

}  // namespace reaper
