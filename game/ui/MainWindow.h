#pragma once

#include <memory>
#include <string_view>

#include "engine/base/Vec3.h"
#include "engine/run/RoutineRunner.h"
#include "game/core/MsgValue.h"
#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;
class CounterPanel;
class FlyRewardProxy;
class GameObject;
class Image;
class Text;
class TipPanelProxy;
class Transform;

// The HUD, open for the whole game: the gold with its coin (where flying
// coins land), the upgrade button with its affordable marker, the running
// boost timers, the flying offer and the gift column.
class MainWindow final : public BaseWindowWrapper<MainWindow> {
  REAPER_COMPONENT(MainWindow)

  // Seconds between the tap on the upgrade button in the tutorial and the
  // step that asks for the first hire (the list is there by then).
  static constexpr float kGuideDelay = 0.5f;
  static constexpr float kFlyRadius = 0.75f;

  MainWindow();
  ~MainWindow() override;

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void DestroyUI() override;
  void Update() override;

  // Bus handlers.
  void GoldChange(MsgArgs args);
  void UprgadeSuccess(MsgArgs args);
  void RefreshWorld(MsgArgs args);
  void ShowFlyCoin(MsgArgs args);

  void OnUpgradeClick();
  void ShowFlyEffect(Vec3 start, Vec3 target, int count, std::string_view icon);
  Vec3 GetBtnUpgradePos() const;
  bool GuideDelayRunning() const { return static_cast<bool>(delayNext); }

  Text* txtGold = nullptr;                     // "Root/bgCoin/txtCoin"
  Text* txtWorld = nullptr;                    // "Root/bgWorld/txtWorld": the current world's name
  GameObject* bgWorld = nullptr;               // "Root/bgWorld": hidden while the tutorial runs
  Image* imgCoin = nullptr;                    // "Root/bgCoin/imgCoin"
  Transform* flyHelp = nullptr;                // "Root/Fly"
  std::unique_ptr<CounterPanel> counterPanel;  // "Root/Left/CountPanel"
  std::unique_ptr<FlyRewardProxy> flyReward;   // "Root/FlyReward"
  Button* btnUpgrade = nullptr;                // "Root/Bottom/btnUpgrade"
  GameObject* upgradeTip = nullptr;            // "imgTip" under the upgrade button
  RoutineHandle delayNext;
  std::unique_ptr<TipPanelProxy> tipPanel;  // "Root/Left/Tip"

 private:
  void RefreshGold();
  void RefreshWorldName();
  // The world's name gives way to the tutorial's caption, which sits where a
  // first-time player reads first: it shows once the tutorial is over.
  void RefreshWorldNameShown();
  void RefreshUpgradeTip();
  Routine DelayNextGuide();
};

}  // namespace reaper
