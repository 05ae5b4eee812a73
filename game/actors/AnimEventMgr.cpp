#include "game/actors/AnimEventMgr.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ObjectPool.h"

namespace reaper {

namespace {

// The pop-up's proxy sits on the pooled root above the animated text; it is
// looked up by type name so this relay does not depend on the pop-up class.
bool HasGainProxy(const GameObject& o) {
  for (const auto& c : o.Components())
    if (c->TypeName() == "GainProxy") return true;
  return false;
}

}  // namespace

void AnimEventMgr::OnAnimationEvent(std::string_view name) {
  if (name == "Kill")
    Kill();
  else if (name == "CreateFX")
    CreateFX();
  else if (name == "CreateGhost")
    CreateGhost();
  else if (name == "ScardFX")
    ScardFX();
  else if (name == "MoneyTextFinish")
    MoneyTextFinish();
}

void AnimEventMgr::Kill() {
  if (!killAction.Empty()) killAction.Invoke();
}
void AnimEventMgr::CreateFX() {
  if (!createFX.Empty()) createFX.Invoke();
}
void AnimEventMgr::CreateGhost() {
  if (!createGhost.Empty()) createGhost.Invoke();
}
void AnimEventMgr::ScardFX() {
  if (!scardFX.Empty()) scardFX.Invoke();
}

void AnimEventMgr::MoneyTextFinish() {
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    if (HasGainProxy(t->GetGameObject())) {
      ObjectPool::Instance().Recycle(&t->GetGameObject(), true);
      return;
    }
  }
  Log::Warning("MoneyTextFinish on " + GetGameObject().Name() +
               ": no GainProxy on it or above it, nothing to return to the pool");
}

}  // namespace reaper
