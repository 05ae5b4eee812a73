#pragma once

#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/FlyRewardType.h"
#include "game/ui/RewardGate.h"

namespace reaper {

class Button;
class GameObject;
class Image;
class Text;

// The flying offer's window: free cash, double income or double speed for a
// rewarded advertisement ("FlyRewordAD_" + the kind's name). Closing it
// gives up the offer.
class FlyRewardWindow final : public BaseWindowWrapper<FlyRewardWindow> {
  REAPER_COMPONENT(FlyRewardWindow)

  static constexpr int kFlyCoins = 20;

  static void OpenWindow(FlyRewardType type, double cash);

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnCloseClick();
  void OnCollectClick();

  double cashReward = 0.0;
  Button* btnClose = nullptr;    // "Root/BG/btnClose"
  Text* txtTitle = nullptr;      // "Root/BG/Title"
  Text* txtDesc = nullptr;       // "Root/BG/bgList/txtDesc"
  Button* btnCollect = nullptr;  // "Root/BG/btnCollect"
  FlyRewardType curRewardType = FlyRewardType::Coin;
  GameObject* timeGO = nullptr;  // "Root/BG/txtTime"
  Text* txtTime = nullptr;
  Image* imgIcon = nullptr;       // "Root/BG/bgList/icon"
  Text* txtCashReward = nullptr;  // "Root/BG/txtCoin"
  RewardGate gate;

 private:
  void Fill();
};

}  // namespace reaper
