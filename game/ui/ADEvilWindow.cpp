/*
 * Offers a single choice: tap collect to watch a rewarded advertisement for the bat boost, or
 * close without it; each opening renews the gate before the button listeners go on.
 */
#include "game/ui/ADEvilWindow.h"

#include "engine/ui/Button.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/model/ADType.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void ADEvilWindow::InitCtrl() {
  btnClose = Util::GetChildControl<Button>(&GetGameObject(), "Root/BG/btnClose");
  btnAD = Util::GetChildControl<Button>(&GetGameObject(), "Root/BG/btnCollect");
}

void ADEvilWindow::OnPreOpen() { gate.Open(); }

void ADEvilWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &ADEvilWindow::OnCloseClick);
  if (btnAD) btnAD->AddListener(this, &ADEvilWindow::OnADClick);
}

void ADEvilWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &ADEvilWindow::OnCloseClick);
  if (btnAD) btnAD->RemoveListener(this, &ADEvilWindow::OnADClick);
}

void ADEvilWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<ADEvilWindow>(); }

void ADEvilWindow::OnADClick() {
  gate.PayAfterAd("AD_evil", [] {
    // Sent with true as a start, which CounterPanel answers by showing the bat timer. The callback
    // captures nothing, so it relies on no window fields.
    Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(ADType::Bat)});
    WindowMgr::Instance().CloseWindow<ADEvilWindow>();
  });
}

}  // namespace reaper
