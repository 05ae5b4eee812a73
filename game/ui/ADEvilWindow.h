#pragma once

#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/RewardGate.h"

namespace reaper {

class Button;

// The bat's offer: a rewarded advertisement ("AD_evil") starts the bat boost.
class ADEvilWindow final : public BaseWindowWrapper<ADEvilWindow> {
  REAPER_COMPONENT(ADEvilWindow)

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnCloseClick();
  void OnADClick();

  Button* btnClose = nullptr;  // "Root/BG/btnClose"
  Button* btnAD = nullptr;     // "Root/BG/btnCollect"
  RewardGate gate;
};

}  // namespace reaper
