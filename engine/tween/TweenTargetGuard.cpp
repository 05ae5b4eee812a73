#include "engine/tween/TweenTargetGuard.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace reaper {

void TweenTargetGuard::OnDestroy() { TweenManager::KillEverywhere(&GetTransform()); }

}  // namespace reaper
