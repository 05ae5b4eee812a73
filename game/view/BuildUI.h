#pragma once

#include "engine/scene/GameObject.h"

namespace reaper {

class Button;
class ClickTriggerProxy;
class HouseItemInfo;
class Text;

// The build panel of the next house still to be built: the "AddBuild" tap
// target with its price on the street at that house's place, the unlock page
// (pay gold, the build starts) and the wait page (time left, a rewarded
// advertisement that skips the wait, the button that completes the house).
class BuildUI {
 public:
  // World units along the house row between two houses' places.
  static constexpr float kHouseSpacing = 14.0f;

  BuildUI() = default;
  BuildUI(const BuildUI&) = delete;
  BuildUI& operator=(const BuildUI&) = delete;
  ~BuildUI();

  void SetData(GameObject* panel);
  void SetInfo(HouseItemInfo* house);
  void InitView();
  void Refresh();
  void Click();
  void DiableLockUI();
  void TryUnlock();
  void OnADClick();
  void SuccessAD();
  void BuildNext();
  void ReadyBuild();
  void RefreshWaitTime(float seconds);
  bool CheckEmpty() const { return info == nullptr; }
  GameObject* GetBtnUnlock() const;
  GameObject* GetBtnBuild() const;
  // Where the tutorial points while the house builds: the wait page's timer,
  // and the complete button once the house is ready.
  GameObject* GetGuideTarget() const;
  void Clear();

  GameObject* itemGO = nullptr;
  HouseItemInfo* info = nullptr;
  Transform* trans = nullptr;
  ClickTriggerProxy* clickTrigger = nullptr;
  Text* txtFloorCost = nullptr;
  GameObject* lockGO = nullptr;
  Button* btnUnlock = nullptr;
  Text* txtCost = nullptr;
  GameObject* unableGO = nullptr;
  GameObject* waitGO = nullptr;
  Button* btnAD = nullptr;
  Text* txtTime = nullptr;
  Button* btnBuild = nullptr;
  GameObject* tipGO = nullptr;

 private:
  void UnbindHouse();
  bool listening_ = false;
};

}  // namespace reaper
