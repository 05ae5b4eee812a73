#pragma once

#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;

// The card the tutorial ends on: one line, and one button that closes it.
// The tutorial opens it on the step that finishes it, so it shows once.
class GuideEndWindow final : public BaseWindowWrapper<GuideEndWindow> {
  REAPER_COMPONENT(GuideEndWindow)

  void InitCtrl() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnCloseClick();

  Button* btnClose = nullptr;  // "Root/BG/btnClose"
};

}  // namespace reaper
