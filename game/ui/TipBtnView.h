#pragma once

namespace reaper {

class Button;
class GameObject;
class Image;
class TipInfo;
class TipPanelProxy;

// One button of the gift column.
class TipBtnView {
 public:
  TipBtnView(GameObject* go, TipPanelProxy* panel);
  TipBtnView(const TipBtnView&) = delete;
  TipBtnView& operator=(const TipBtnView&) = delete;
  ~TipBtnView();

  void Show(TipInfo* entry);
  // Hides the button without opening anything (the HUD went away).
  void Clear();
  void OnClick();

  GameObject* go = nullptr;
  TipInfo* tipInfo = nullptr;
  bool isShow = false;
  Button* btnTip = nullptr;  // "BtnInformation"
  Image* imgIcon = nullptr;  // "BtnInformation/Image"
  int factoryID = 0;
  TipPanelProxy* tipPanel = nullptr;
};

}  // namespace reaper
