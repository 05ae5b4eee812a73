#pragma once

#include <string>

#include "engine/scene/GameObject.h"

namespace reaper {

class Button;
class GraveItemInfo;
class Image;
class Text;

// The floating panel over one grave slot, on the grave's world-space canvas
// "uiUpgradeGrave": the unlock page while the slot is for sale, the upgrade
// page (level, medal, stars, step fill, gain, entry time, upgrade price,
// prestige reset, double-gain marker, the buy-many switch) once it works. Closed until its grave
// is tapped. Its model callbacks are added before the grave view's, so on
// every model event the panel is up to date first.
class GraveUI {
 public:
  // The entry time shown while the bat boost runs: ghosts go in twice as fast.
  static constexpr float kBatTimeFactor = 0.5f;

  GraveUI(GameObject* panel, GraveItemInfo* info);
  GraveUI(const GraveUI&) = delete;
  GraveUI& operator=(const GraveUI&) = delete;
  ~GraveUI();

  void InitView();
  void Refresh();
  void RefreshStep(bool isInit);
  void RefreshPrestige();
  void RefreshDoubleGO();
  void EnableBat();
  void Unlock();
  void Upgrade();
  // isInit: switch at once; otherwise pop open (0 -> 1.2 -> 1.0) or shrink shut.
  void SetEnable(bool isInit, bool enable);
  bool CheckEnable() const;
  GameObject* GetFirstUnlockBtn() const;

  void OnUnlockClick();
  void OnUpgradeClick();
  // The multiplier switch: x1 -> x10 -> Max, shared with every grave and upgrade row.
  void OnMultiClick();
  void OnResetClick();
  void Clear();

  // The step bar's fill for a level: fifths up to LAST_STEP_Level (empty at
  // each multiple of five), tenths above it (full at MAX_LEVEL).
  static float LevelFill(int level);
  // "2.00s", halved while the bat boost runs.
  static std::string IntoTimeText(float productTime, bool batInUse);

  GameObject* itemGO = nullptr;
  GraveItemInfo* info = nullptr;
  GameObject* lockGO = nullptr;
  Button* btnUnlock = nullptr;
  Text* txtUnlockCost = nullptr;
  GameObject* unableUnlockGO = nullptr;
  GameObject* unlockGO = nullptr;
  Text* txtLevel = nullptr;
  GameObject* starRoot = nullptr;
  Image* imgLevelFill = nullptr;
  Text* txtGain = nullptr;
  Text* txtIntoTime = nullptr;
  Button* btnUpgrade = nullptr;
  Text* txtUpgradeCost = nullptr;
  GameObject* unableUprgadeGO = nullptr;
  GameObject* maxGO = nullptr;
  GameObject* doubleGO = nullptr;
  Button* btnReset = nullptr;
  Button* btnMulti = nullptr;  // "bg/btnMulti", hidden during the tutorial
  Text* txtMulti = nullptr;    // "bg/btnMulti/txtMulti": "x1", "x10", "Max"
  Image* imgPrestige = nullptr;

 private:
  void RefreshResetButton();
  void RefreshMulti();
  bool registered_ = false;
  bool multiRegistered_ = false;
};

}  // namespace reaper
