#pragma once

#include <memory>
#include <vector>

#include "game/core/MsgValue.h"

namespace reaper {

class GameObject;
class GridLayoutGroup;
class RectTransform;
class TipBtnView;

// The HUD's column of gift buttons: one button per tip on show, copied from
// the hidden template "tip" and reused, the column as high as its buttons.
class TipPanelProxy {
 public:
  // The prefab (ui/Prefab/) the hidden "tip" template of the column is made from.
  static constexpr const char* kTemplate = "TipButton";

  explicit TipPanelProxy(GameObject* column);
  TipPanelProxy(const TipPanelProxy&) = delete;
  TipPanelProxy& operator=(const TipPanelProxy&) = delete;
  ~TipPanelProxy();

  void SetData();
  void ClearData();
  // Bus handler: [0] the TipInfo to show.
  void ShowTip(MsgArgs args);
  void RefreshHeight();

  int ShownCount() const;

  GameObject* ItemGO = nullptr;
  RectTransform* rectTr = nullptr;
  GridLayoutGroup* gridLayout = nullptr;
  GameObject* templateGO = nullptr;
  std::vector<std::unique_ptr<TipBtnView>> viewList;
  int activeCount = -1;

 private:
  TipBtnView* GetTipView();
  bool listening_ = false;
};

}  // namespace reaper
