#include "game/actors/ActorComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/actors/AnimEventMgr.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/actors/DeathProxy.h"
#include "game/actors/GhostProxy.h"
#include "game/actors/PeopleProxy.h"

namespace reaper {

void RegisterActorComponents() {
  // Each actor component adds its line here.
  ComponentRegistry::Register<ClickTriggerProxy>();
  ComponentRegistry::Register<AnimEventMgr>();
  ComponentRegistry::Register<PeopleProxy>();
  ComponentRegistry::Register<DeathProxy>();
  ComponentRegistry::Register<GhostProxy>();
}

}  // namespace reaper
