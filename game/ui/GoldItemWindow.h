#pragma once

#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/RewardGate.h"

namespace reaper {

class Button;
class Image;
class Text;
class TipGiftInfo;

// The money bag: a sum from the income per second, paid with no
// advertisement; an interstitial may follow.
class GoldItemWindow final : public BaseWindowWrapper<GoldItemWindow> {
  REAPER_COMPONENT(GoldItemWindow)

  static constexpr int kFlyCoins = 10;

  static void OpenWindow(TipGiftInfo* info, int factoryID);

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnPreClose() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnSellClick();

  Button* btnSell = nullptr;  // "Root/btnOK"
  Text* txtTitle = nullptr;   // "Root/title/txtTitle"
  Text* txtDesc = nullptr;    // "Root/txtTip"
  Text* txtCount = nullptr;   // "Root/txtCount"
  Image* imgIcon = nullptr;   // "Root/iconGold"
  TipGiftInfo* tipGiftInfo = nullptr;
  int factoryID = 0;
  double reward = 0.0;
  RewardGate gate;

 private:
  void Fill();
};

}  // namespace reaper
