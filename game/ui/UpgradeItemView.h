#pragma once

#include <string>
#include <string_view>

#include "engine/base/Vec3.h"
#include "game/model/UpgradeType.h"

namespace reaper {

class Button;
class GameObject;
class Image;
class Text;
class UpgradeInfo;

// One row of the upgrade window: the upgrade's name, its level out of the
// highest, what it gives now and what the next level gives, its price and
// the buy button with the buy-many switch beside it (one setting for every
// row and grave panel; hidden during the tutorial).
class UpgradeItemView {
 public:
  // Language keys of the level line and of the next level's gain.
  static constexpr std::string_view kLevelKey = "Lv {0}/{1}";
  static constexpr std::string_view kNextKey = "Next: {0}";

  // What an upgrade of `type` gives at `value` (UpgradeInfo::GetValue), in
  // the words of its row: "2" reapers, "x1.25" speed, "3" ghosts.
  static std::string ValueText(UpgradeType type, float value);

  UpgradeItemView(GameObject* row, UpgradeInfo* info);
  UpgradeItemView(const UpgradeItemView&) = delete;
  UpgradeItemView& operator=(const UpgradeItemView&) = delete;
  ~UpgradeItemView();

  void InitView();
  void Refresh();
  void TryUpgrade();
  void OnMultiClick();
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
  Button* btnMulti = nullptr;       // "btnMulti"
  Text* txtMulti = nullptr;         // "btnMulti/txtMulti"
};

}  // namespace reaper
