/*
 * Asks the player for a rating and closes on either answer. Install registers the component and
 * hands RateMgr the function that opens the window, while InitMsg and ClearMsg attach and detach
 * the two buttons.
 */
#include "game/ui/RateWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/core/RateMgr.h"
#include "game/core/Util.h"
#include "game/ui/OrvMsgTipWindow.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void RateWindow::InitCtrl() {
  btnYes = Util::GetChildControl<Button>(&GetGameObject(), "Root/bg/layout/btnYes");
  btnNo = Util::GetChildControl<Button>(&GetGameObject(), "Root/bg/layout/btnNo");
}

void RateWindow::InitMsg() {
  if (btnYes) btnYes->AddListener(this, &RateWindow::OnYesClick);
  if (btnNo) btnNo->AddListener(this, &RateWindow::OnNoClick);
}

void RateWindow::ClearMsg() {
  if (btnYes) btnYes->RemoveListener(this, &RateWindow::OnYesClick);
  if (btnNo) btnNo->RemoveListener(this, &RateWindow::OnNoClick);
}

void RateWindow::OnYesClick() {
  // The result is kept across the close, so that the thank-you message is opened only after this
  // window has been told to close.
  const bool storeOpened = RateMgr::ShowRate();
  WindowMgr::Instance().CloseWindow<RateWindow>();
  if (!storeOpened) OrvMsgTipWindow::ShowTip(kThanksKey);
}

void RateWindow::OnNoClick() { WindowMgr::Instance().CloseWindow<RateWindow>(); }

void RateWindow::Install() {
  ComponentRegistry::Register<RateWindow>();
  RateMgr::SetWindowOpener([] { WindowMgr::Instance().OpenWindow<RateWindow>(); });
}

}  // namespace reaper
