#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class TipInfo;

// The base of a gift window: its card's close and OK buttons, title, OK
// caption and icon, and the tip it shows.
template <class T>
class TipInfoWindow : public BaseWindowWrapper<T> {
 public:
  void InitCtrl() override {
    GameObject* go = &this->GetGameObject();
    btnClose = Util::GetChildControl<Button>(go, "Root/BG/btnClose");
    btnOK = Util::GetChildControl<Button>(go, "Root/BG/btnOK");
    txtTitle = Util::GetChildControl<Text>(go, "Root/BG/title");
    txtBtn = Util::GetChildControl<Text>(go, "Root/BG/btnOK/Text");
    imgIcon = Util::GetChildControl<Image>(go, "Root/BG/icon");
  }

  Button* btnClose = nullptr;
  Button* btnOK = nullptr;
  Text* txtTitle = nullptr;
  Text* txtBtn = nullptr;
  Image* imgIcon = nullptr;
  TipInfo* tipInfo = nullptr;
};

}  // namespace reaper
