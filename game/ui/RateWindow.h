#pragma once

#include <string_view>

#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;

// "Enjoying the game?" with yes (hands over to the store's rating dialog)
// and no; both close the window. Where there is no store to rate in, yes
// thanks the player in a short message, so the tap visibly does something.
// Opened by RateMgr.
class RateWindow final : public BaseWindowWrapper<RateWindow> {
  REAPER_COMPONENT(RateWindow)

  static constexpr std::string_view kThanksKey = "Thanks for playing!";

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
