#include "game/view/ViewComponents.h"

#include "engine/scene/ComponentRegistry.h"

namespace reaper {

void RegisterViewComponents() {
  // Each view component adds its line here: ComponentRegistry::Register<T>();
}

}  // namespace reaper
