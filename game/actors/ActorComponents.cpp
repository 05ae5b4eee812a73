/*
 * Passes each actor class to the component registry as a template argument, so a new component
 * needs both its include and its line in this one function.
 */
#include "game/actors/ActorComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/actors/AnimEventMgr.h"
#include "game/actors/AutoRecycleFX.h"
#include "game/actors/BatProxy.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/actors/DeathProxy.h"
#include "game/actors/DoorProxy.h"
#include "game/actors/GainProxy.h"
#include "game/actors/GhostProxy.h"
#include "game/actors/LookAtCamera.h"
#include "game/actors/PeopleProxy.h"
#include "game/actors/RotateProxy.h"
#include "game/actors/SkyBackdrop.h"

namespace reaper {

void RegisterActorComponents() {
  // Each actor component adds its line here.
  ComponentRegistry::Register<ClickTriggerProxy>();
  ComponentRegistry::Register<AnimEventMgr>();
  ComponentRegistry::Register<BatProxy>();
  // This class is also found by its name: AnimEventMgr::MoneyTextFinish compares TypeName() with
  // "GainProxy", so a rename must change that text too, or finished pop-ups no longer return to
  // the pool.
  ComponentRegistry::Register<GainProxy>();
  ComponentRegistry::Register<DoorProxy>();
  ComponentRegistry::Register<AutoRecycleFX>();
  ComponentRegistry::Register<LookAtCamera>();
  ComponentRegistry::Register<RotateProxy>();
  ComponentRegistry::Register<PeopleProxy>();
  ComponentRegistry::Register<DeathProxy>();
  ComponentRegistry::Register<GhostProxy>();
  ComponentRegistry::Register<SkyBackdrop>();
}

}  // namespace reaper
