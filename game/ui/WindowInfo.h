#pragma once

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Easing.h"
#include "game/ui/OpenAnimType.h"
#include "game/ui/WindowType.h"

namespace reaper {

// The per-window settings, placed on each window asset next to the window
// component.
//
// Template keys (enumerations by number, as stored, or by member name):
// "windowType", "openAnimType", "closeAnimType", "animTime" (seconds),
// "closeOnEmpty", "mask", "defaultPos" and "openPos" ([x, y, z]), "group";
// and for the opening's pop: "openEase" (an ease name, "OutBack" overshoots
// and settles), "openScaleFrom" (the scale a Scale or ScaleAndAlpha opening
// starts at, 0..1) and "closeAnimTime" (seconds; animTime when absent).
class WindowInfo final : public Component {
  REAPER_COMPONENT(WindowInfo)

  WindowType windowType = WindowType::Normal;
  OpenAnimType openAnimType = OpenAnimType::None;
  OpenAnimType closeAnimType = OpenAnimType::None;
  float animTime = 0.3f;
  // The opening's scale tween: its ease and the scale it grows from.
  Ease openEase = Easing::kDefault;
  float openScaleFrom = 0.0f;
  // The closing's length; negative: animTime.
  float closeAnimTime = -1.0f;
  float CloseAnimTime() const { return closeAnimTime >= 0.0f ? closeAnimTime : animTime; }
  // Tapping outside the window's content closes it.
  bool closeOnEmpty = false;
  // A mask object sits directly behind the window while it is open.
  bool mask = false;
  // Where the Position animation starts when opening and ends when closing.
  Vec3 defaultPos;
  // The open window's local position under the Position animation.
  Vec3 openPos;
  // 0: no group; windows of one non-zero group exclude each other.
  int group = 0;

  void Read(const nlohmann::json& properties) override;
};

}  // namespace reaper
