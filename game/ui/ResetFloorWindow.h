#pragma once

#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/RewardGate.h"

namespace reaper {

class Button;
class GraveItemInfo;
class Image;
class Text;

// A grave at its top level may start over at level 1 with its gain doubled
// once more; only a rewarded advertisement ("Reset_Floor") grants it.
class ResetFloorWindow final : public BaseWindowWrapper<ResetFloorWindow> {
  REAPER_COMPONENT(ResetFloorWindow)

  // Keeps the grave, opens the window and fills it. A null grave opens nothing.
  void SetData(GraveItemInfo* slot);

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnPreClose() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnCloseClick();
  void OnADClick();

  Text* txtDesc = nullptr;     // "Root/BG/txtDesc": "Stage {0} - {1}"
  Image* imgIcon = nullptr;    // "Root/BG/bgList/icon": "ranking" + next stage
  Text* txtLevel = nullptr;    // "Root/BG/txtStage"
  Text* txtIncome = nullptr;   // "Root/BG/txtProfit": "Profit x{0}"
  Button* btnClose = nullptr;  // "Root/BG/btnClose"
  Button* btnAD = nullptr;     // "Root/BG/btnCollect"
  GraveItemInfo* floorInfo = nullptr;
  RewardGate gate;

 private:
  void Fill();
};

}  // namespace reaper
