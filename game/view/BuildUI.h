#pragma once

#include <string_view>

#include "engine/scene/GameObject.h"

namespace reaper {

class Button;
class ClickTriggerProxy;
class HouseItemInfo;
class Text;

// The build panel of the next house still to be built: the "AddBuild" tap
// target with its sale sign and price on the street at that house's place,
// the unlock page (pay gold, the build starts) and the wait page (time left,
// a rewarded advertisement that skips the wait, the button that completes
// the house). While the bought house builds, a building site stands where
// its two buildings will be, in place of the sign and the price.
class BuildUI {
 public:
  // World units along the house row between two houses' places.
  static constexpr float kHouseSpacing = 14.0f;
  // The wait page's title while the timer runs and once it has run out.
  static constexpr std::string_view kBuildingTitle = "Building...";
  static constexpr std::string_view kReadyTitle = "Ready";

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
  GameObject* signGO = nullptr;  // "AddBuild/Sign", the sale sign
  GameObject* siteGO = nullptr;  // "Site", the building site of a bought house
  Text* txtWaitTitle = nullptr;  // "bg/txtTitle" of the wait page

 private:
  void UnbindHouse();
  // The plot's look and the wait page's title for the bound house's state.
  void ShowPlot();
  bool listening_ = false;
};

}  // namespace reaper
