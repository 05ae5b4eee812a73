#include "game/actors/ActorComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/actors/AnimEventMgr.h"
#include "game/actors/ClickTriggerProxy.h"

namespace reaper {

void RegisterActorComponents() {
  // Each actor component adds its line here.
  ComponentRegistry::Register<ClickTriggerProxy>();
  ComponentRegistry::Register<AnimEventMgr>();
}

}  // namespace reaper
