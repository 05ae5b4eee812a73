#include "game/actors/AutoRecycleFX.h"

#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/core/ObjectPool.h"

namespace reaper {

void AutoRecycleFX::Awake() { defaultAngle = GetTransform().Rotation(); }

void AutoRecycleFX::LateUpdate() {
  // The angle only turns the particles as they are drawn.
  if (Engine::Drawing()) GetTransform().SetRotation(defaultAngle);
}

void AutoRecycleFX::OnParticleSystemStopped() { ObjectPool::Instance().Recycle(&GetGameObject(), true); }

}  // namespace reaper
