/*
 * Shows what a grave gains from its next stage and grants that stage once a rewarded advertisement
 * has paid. SetData stores the grave before opening, since OnPreOpen calls Fill, which reads it.
 * The pointer lasts until OnPreClose clears it, while the gate numbers the openings so that a late
 * reward cannot count for a different one.
 */
#include "game/ui/ResetFloorWindow.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/core/UtilText.h"
#include "game/model/GraveItemInfo.h"
#include "game/ui/NumberText.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void ResetFloorWindow::SetData(GraveItemInfo* slot) {
  if (!slot) {
    Log::Error("ResetFloorWindow: no grave to reset; not opened");
    return;
  }
  floorInfo = slot;
  // Opening the gate anew also drops a reward still due for the former grave, as its opening
  // number no longer matches.
  if (hasOpen) {
    // Already up for another grave: the new one takes its place.
    gate.Open();
    Fill();
    return;
  }
  WindowMgr::Instance().OpenWindow<ResetFloorWindow>();
}

void ResetFloorWindow::InitCtrl() {
  GameObject* go = &GetGameObject();
  txtDesc = Util::GetChildControl<Text>(go, "Root/BG/txtDesc");
  imgIcon = Util::GetChildControl<Image>(go, "Root/BG/bgList/icon");
  txtLevel = Util::GetChildControl<Text>(go, "Root/BG/txtStage");
  txtIncome = Util::GetChildControl<Text>(go, "Root/BG/txtProfit");
  btnClose = Util::GetChildControl<Button>(go, "Root/BG/btnClose");
  btnAD = Util::GetChildControl<Button>(go, "Root/BG/btnCollect");
}

void ResetFloorWindow::OnPreOpen() {
  gate.Open();
  Fill();
}

void ResetFloorWindow::Fill() {
  if (!floorInfo) return;
  const int p = floorInfo->GetPrestigeLv();
  // The window describes the step from p to p + 1: at stage 2 it reads "Stage 2 - 3" and "Stage
  // 3", the icon is "ranking3" and the profit is that of stage 3.
  const int n = p + 1;
  Util::SetTextFormat(txtDesc, "Stage {0} - {1}", {std::to_string(p), std::to_string(n)});
  Util::SetSprite(imgIcon, "ranking" + std::to_string(n), "UI");
  Util::SetTextFormat(txtLevel, "Stage {0}", {std::to_string(n)});
  Util::SetTextFormat(txtIncome, "Profit x{0}", {NumberText::Default(floorInfo->GetPrestigeProfit(n))});
}

void ResetFloorWindow::OnPreClose() { floorInfo = nullptr; }

void ResetFloorWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &ResetFloorWindow::OnCloseClick);
  if (btnAD) btnAD->AddListener(this, &ResetFloorWindow::OnADClick);
}

void ResetFloorWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &ResetFloorWindow::OnCloseClick);
  if (btnAD) btnAD->RemoveListener(this, &ResetFloorWindow::OnADClick);
}

void ResetFloorWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<ResetFloorWindow>(); }

void ResetFloorWindow::OnADClick() {
  // Copied, because OnPreClose clears floorInfo and the callback may run after that.
  GraveItemInfo* slot = floorInfo;
  if (!slot) return;
  // The grave is held by the world model for the whole game, so the reward
  // reaches it even when the window has closed in the meantime.
  gate.PayAfterAd("Reset_Floor", [slot] {
    // Checked again when the reward arrives, as the grave may have changed while the advertisement
    // played.
    if (slot->CheckCanPrestige()) slot->UpgradePrestige();
    WindowMgr::Instance().CloseWindow<ResetFloorWindow>();
  });
}

}  // namespace reaper
