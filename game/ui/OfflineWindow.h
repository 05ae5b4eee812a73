#pragma once

#include <cstdint>

#include "engine/run/RoutineRunner.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/RewardGate.h"

namespace reaper {

class Button;
class Text;

// Income earned while away: "Collect" (the close button) pays it once, the
// advertisement button ("Offline") twice; each button shows what it pays.
// The coins fly 0.1 s later.
class OfflineWindow final : public BaseWindowWrapper<OfflineWindow> {
  REAPER_COMPONENT(OfflineWindow)

  static constexpr float kFlyDelay = 0.1f;
  static constexpr int kFlyCoins = 20;

  // Pays SecondIncome x seconds; opens only for a reward above 0.
  static void OpenWindow(std::int64_t seconds);
  // Sets the hook by which the offline bookkeeping opens this window.
  static void Install();

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnCloseClick();
  void OnADClick();

  Button* btnClose = nullptr;    // "Root/BG/btnClose", the plain "Collect"
  Text* txtCount = nullptr;      // "Root/BG/txtCoin"
  Button* btnAD = nullptr;       // "Root/BG/btnCollect"
  Text* txtCollect = nullptr;    // "Root/BG/btnClose/txtCoin", the plain sum
  Text* txtCollectAd = nullptr;  // "Root/BG/btnCollect/txtCoin", the doubled sum
  double reward = 0.0;
  RoutineHandle delayFlyMoney;
  RewardGate gate;

 private:
  static void Collect(double amount, Vec3 from);
  static Routine FlyMoneyLater(Vec3 from);
};

}  // namespace reaper
