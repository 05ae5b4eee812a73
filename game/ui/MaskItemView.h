#pragma once

#include "game/ui/UIMaskState.h"

namespace reaper {

class GameObject;

// One pooled backdrop behind a masked window. Owned by WindowMgr; its object
// (an instance of "WindowMask") is never destroyed, only hidden.
class MaskItemView {
 public:
  explicit MaskItemView(GameObject* itemGO) : ItemGO(itemGO) {}

  // Puts the mask directly behind `window` under the window's parent and shows it.
  void SetData(GameObject* window);
  // Frees and hides the mask.
  void ClearData();

  GameObject* ItemGO;
  UIMaskState State = UIMaskState::None;
};

}  // namespace reaper
