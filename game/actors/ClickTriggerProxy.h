#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace reaper {

// Turns a tap on this object's collider (pressed and released over it) into
// `clickAction`. Taps are dropped while a window other than the main screen
// and the tutorial window covers the scene, so nothing behind a window reacts.
class ClickTriggerProxy : public Component {
  REAPER_COMPONENT(ClickTriggerProxy)

  void OnTap() override;

  Event<> clickAction;
};

}  // namespace reaper
