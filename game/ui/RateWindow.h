#pragma once

#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;

// "Enjoying the game?" with yes (hands over to the store's rating dialog)
// and no; both close the window. Opened by RateMgr.
class RateWindow final : public BaseWindowWrapper<RateWindow> {
  REAPER_COMPONENT(RateWindow)

  void InitCtrl() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnYesClick();
  void OnNoClick();

  // Registers the window's component and lets RateMgr open it; once at start.
  static void Install();

  Button* btnYes = nullptr;  // "Root/bg/layout/btnYes"
  Button* btnNo = nullptr;   // "Root/bg/layout/btnNo"
};

}  // namespace reaper
