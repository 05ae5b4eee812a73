/*
 * Wires a single button so that a click closes the window; if InitCtrl does not find the button,
 * it logs an error, and adding and removing the listener are skipped.
 */
#include "game/ui/GuideEndWindow.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "game/core/Util.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void GuideEndWindow::InitCtrl() {
  btnClose = Util::GetChildControl<Button>(&GetGameObject(), "Root/BG/btnClose");
  if (!btnClose) Log::Error("GuideEndWindow: ui/Win_GuideEndWindow has no Root/BG/btnClose; the card cannot close");
}

void GuideEndWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &GuideEndWindow::OnCloseClick);
}

void GuideEndWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &GuideEndWindow::OnCloseClick);
}

void GuideEndWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<GuideEndWindow>(); }

}  // namespace reaper
