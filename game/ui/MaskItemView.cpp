/*
 * Places a reusable backdrop just behind a window in the sibling order and marks it used or free
 * through `State`.
 */
#include "game/ui/MaskItemView.h"

#include "engine/scene/GameObject.h"

namespace reaper {

void MaskItemView::SetData(GameObject* window) {
  if (!ItemGO || !window) return;
  ItemGO->SetLayerRecursively(window->Layer());
  ItemGO->SetName("Mask");
  Transform& mask = ItemGO->GetTransform();
  Transform& win = window->GetTransform();
  if (mask.Parent() != win.Parent() || !mask.Parent()) mask.SetParent(win.Parent(), false);
  // Directly behind the window, wherever the mask stood among its siblings before.
  const int i = win.GetSiblingIndex();
  // Taking the mask out from before the window moves the window down by one. Mask at 1 and window
  // at 4: the mask goes to 3 and the window ends at 4. Mask at 5 and window at 2: the mask takes 2
  // and pushes the window to 3.
  const int m = mask.GetSiblingIndex();
  mask.SetSiblingIndex(m < i ? i - 1 : i);
  State = UIMaskState::Use;
  ItemGO->SetActive(true);
}

void MaskItemView::ClearData() {
  State = UIMaskState::None;
  if (ItemGO) ItemGO->SetActive(false);
}

}  // namespace reaper
