/*
 * Kills by address on all live managers, from OnDestroy and again when freed, using the stored
 * target_ in the destructor.
 */
#include "engine/tween/TweenTargetGuard.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace reaper {

TweenTargetGuard::~TweenTargetGuard() {
  if (target_) TweenManager::KillEverywhere(target_);
}

void TweenTargetGuard::OnDestroy() { TweenManager::KillEverywhere(&GetTransform()); }

}  // namespace reaper
