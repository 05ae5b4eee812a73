#pragma once

#include "engine/base/Vec3.h"

namespace reaper {

class Button;
class GameObject;
class Image;
class Text;
class UpgradeInfo;

// One row of the upgrade window: the upgrade's name, level, what it does
// now, its price and the buy button.
class UpgradeItemView {
 public:
  UpgradeItemView(GameObject* row, UpgradeInfo* info);
  UpgradeItemView(const UpgradeItemView&) = delete;
  UpgradeItemView& operator=(const UpgradeItemView&) = delete;
  ~UpgradeItemView();

  void InitView();
  void Refresh();
  void TryUpgrade();
  Vec3 GetBtnPos() const;

  GameObject* itemGO = nullptr;
  UpgradeInfo* info = nullptr;
  Text* txtTitle = nullptr;         // "Title"
  Text* txtLevel = nullptr;         // "Lv"
  Text* txtDesc = nullptr;          // "txtRefer"
  Image* imgIcon = nullptr;         // "icon"
  Button* btnUpgrade = nullptr;     // "btnUpgrade"
  Text* txtCost = nullptr;          // "btnUpgrade/txtCoin"
  GameObject* disableGO = nullptr;  // "btnUpgrade/disable"
  GameObject* maxGO = nullptr;      // "btnUpgrade/max"
};

}  // namespace reaper
