#pragma once

#include "engine/scene/Component.h"

namespace reaper {

// Put on an object by the tween manager the first time one of its Transform's
// tweens is made; when the object is destroyed it kills those tweens, so no
// tween writes to a Transform that no longer exists. Not meant for templates.
class TweenTargetGuard final : public Component {
  REAPER_COMPONENT(TweenTargetGuard)
  void OnDestroy() override;
};

}  // namespace reaper
