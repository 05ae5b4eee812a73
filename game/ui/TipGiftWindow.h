#pragma once

#include "engine/run/RoutineRunner.h"
#include "game/ui/RewardGate.h"
#include "game/ui/TipInfoWindow.h"

namespace reaper {

class TipGiftInfo;

// The random gift: a sum from the income per second, once for free (the
// OK button shows after 2 s on the first opening) or ten times for a
// rewarded advertisement ("TipGift"). Closing frees the gift's place.
class TipGiftWindow final : public TipInfoWindow<TipGiftWindow> {
  REAPER_COMPONENT(TipGiftWindow)

  static constexpr float kOkDelay = 2.0f;
  static constexpr int kFlyCoins = 10;

  static void OpenWindow(TipInfo* info);

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnPreClose() override;
  void InitMsg() override;
  void ClearMsg() override;
  void DestroyUI() override;

  void OnCloseClick();
  void OnOKClick();
  void OnADClick();

  TipGiftInfo* tipGiftInfo = nullptr;
  Text* txtDesc = nullptr;         // "Root/BG/txtDesc"
  Text* txtRewardCount = nullptr;  // "Root/BG/txtCount"
  double reward = 0.0;
  float adMul = 10.0f;
  Button* btnAD = nullptr;      // "Root/BG/btnAD"
  Text* txtAdMul = nullptr;     // "Root/BG/btnAD/layout/txtMul"
  Text* txtADReward = nullptr;  // "Root/BG/btnAD/txtCount"
  RoutineHandle coDelay;
  RewardGate gate;

 private:
  void Fill();
  Routine ShowOkLater();
  // Adds reward x m to the gold and lets coins fly from `from`.
  static void Collect(double amount, Vec3 from);
};

}  // namespace reaper
