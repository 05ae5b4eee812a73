#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/view/BuildUI.h"
#include "game/view/HouseItemView.h"

namespace reaper {

class HouseInfo;

// The house row of the world: the building pairs of completed houses, taken
// from the pool under "BuildRoot" and placed at "PointRoot"'s placements,
// and the one build panel, which sits at the next house still to be built.
class HouseView {
 public:
  static constexpr int kHouseCount = 5;
  static constexpr float kPopIn = 0.2f;  // seconds for a new pair to grow in

  HouseView();
  HouseView(const HouseView&) = delete;
  HouseView& operator=(const HouseView&) = delete;

  void SetData(GameObject* row, HouseInfo* model);
  void CheckUI();
  void InitView();
  void CreateView(int index, bool isInit);
  void UnlockHouse(int index);
  void DisableHouseUI();
  void RefreshUI();
  GameObject* GetHouseFloorUI() const { return buildUIGO; }
  GameObject* GetBtnUnlock() const { return buildUI->GetBtnUnlock(); }
  GameObject* GetBtnBuild() const { return buildUI->GetBtnBuild(); }
  GameObject* GetBuildGuideTarget() const { return buildUI->GetGuideTarget(); }
  HouseItemView* GetHouse(int index) const;

  // "build_01" for house 0 up to "build_05" for house 4.
  static std::string BuildName(int index);

  GameObject* itemGO = nullptr;
  HouseInfo* info = nullptr;
  std::unique_ptr<BuildUI> buildUI;
  GameObject* buildUIGO = nullptr;
  GameObject* buildRoot = nullptr;
  GameObject* pointRoot = nullptr;
  std::array<std::unique_ptr<HouseItemView>, kHouseCount> viewList;
};

}  // namespace reaper
