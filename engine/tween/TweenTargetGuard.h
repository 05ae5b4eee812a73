#pragma once

#include "engine/scene/Component.h"

namespace reaper {

// Put on an object by the tween manager the first time one of its Transform's
// tweens is made; when the object is destroyed it kills those tweens, so no
// tween writes to a Transform that no longer exists. Not meant for templates.
// An object that was never active gets no OnDestroy, so the guard also kills
// them when it is freed.
class TweenTargetGuard final : public Component {
  REAPER_COMPONENT(TweenTargetGuard)
  ~TweenTargetGuard() override;
  void OnDestroy() override;

 private:
  friend class TweenManager;
  const Transform* target_ = nullptr;  // set by the manager when it adds the guard
};

}  // namespace reaper
