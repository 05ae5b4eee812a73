#pragma once

#include <string_view>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace reaper {

// Sits on an animated object and turns the clips' named events into
// callbacks: "Kill" (a reaper's blow lands), "CreateFX" and "CreateGhost"
// (a dying person's soul leaves), "ScardFX" (the bat's scream) and
// "MoneyTextFinish" (a gain pop-up has risen and goes back to the pool).
class AnimEventMgr : public Component {
  REAPER_COMPONENT(AnimEventMgr)

  void OnAnimationEvent(std::string_view name) override;

  void Kill();
  void CreateFX();
  void CreateGhost();
  void ScardFX();
  // Returns the pop-up this clip belongs to (this object or its nearest
  // parent carrying a GainProxy) to the pool.
  void MoneyTextFinish();

  Event<> killAction;
  Event<> createFX;
  Event<> createGhost;
  Event<> scardFX;
};

}  // namespace reaper
