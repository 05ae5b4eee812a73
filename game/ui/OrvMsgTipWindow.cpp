/*
 * Runs a timed message: ShowTip writes the text and opens the window, Update adds up frame time
 * until closeTime, and StartClosing begins the fade together with the DelayClose routine that
 * closes the window. coDelay is the state they share: while it holds a routine, neither Update nor
 * the close button acts, so a closing under way is not started twice.
 */
#include "game/ui/OrvMsgTipWindow.h"

#include "engine/base/Log.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/CoDelegator.h"
#include "game/core/Util.h"
#include "game/core/UtilText.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void OrvMsgTipWindow::ShowTip(std::string_view title, const std::vector<std::string>& args) {
  OrvMsgTipWindow* window = Instance();
  if (!window) {
    Log::Error("OrvMsgTipWindow: no window to show \"" + std::string(title) + "\"");
    return;
  }
  Util::SetTextFormat(window->txtTitle, title, args);
  WindowMgr::Instance().OpenWindow<OrvMsgTipWindow>();
}

void OrvMsgTipWindow::ShowNoAdTip() { ShowTip("No Ad Ready!"); }

void OrvMsgTipWindow::InitCtrl() {
  GameObject* go = &GetGameObject();
  txtTitle = Util::GetChildControl<Text>(go, "Root/imgBG/txtTitle");
  m_anim = GetTransform().Find("Root/imgBG");
  btnClose = Util::GetChildControl<Button>(go, "Root/btnClose");
  if (m_anim) cardGroup_ = Util::AddMissingComponent<CanvasGroup>(&m_anim->GetGameObject());
  if (!txtTitle || !m_anim) Log::Error("OrvMsgTipWindow: Root/imgBG/txtTitle missing in ui/Win_OrvMsgTipWindow");
}

void OrvMsgTipWindow::OnPreOpen() { curTime = 0.0f; }

void OrvMsgTipWindow::OnOpen() {
  // The card starts again from its shown state, and a close still pending
  // from an earlier showing must not cut this one short.
  StopClosing();
  // Killed before the alpha is set, or a running fade could go on lowering it from 1.
  fade_.Kill();
  if (cardGroup_) cardGroup_->SetAlpha(1.0f);
}

void OrvMsgTipWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &OrvMsgTipWindow::OnCloseClick);
}

void OrvMsgTipWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &OrvMsgTipWindow::OnCloseClick);
}

void OrvMsgTipWindow::DestroyUI() {
  // DelayClose uses this window's members, so it must not resume once the window is destroyed.
  StopClosing();
  fade_.Kill();
}

void OrvMsgTipWindow::Update() {
  if (!hasOpen || coDelay) return;
  curTime += Time::DeltaTime();
  if (curTime >= closeTime) StartClosing();
}

void OrvMsgTipWindow::OnCloseClick() {
  // Only moves the clock to its end; the next Update sees curTime >= closeTime and starts the
  // closing, so a tap and the timeout take the same path.
  if (!coDelay) curTime = closeTime;
}

void OrvMsgTipWindow::StartClosing() {
  if (cardGroup_) fade_ = cardGroup_->DoFade(0.0f, kCloseAnimTime);
  coDelay = CoDelegator::StartRoutine(DelayClose());
}

void OrvMsgTipWindow::StopClosing() {
  if (coDelay) CoDelegator::StopRoutine(coDelay);
  coDelay = RoutineHandle{};
}

Routine OrvMsgTipWindow::DelayClose() {
  co_await WaitForSeconds(kCloseAnimTime);
  // Cleared before CloseWindow, so a StopClosing reached from there would not try to stop the
  // routine that is still running.
  coDelay = RoutineHandle{};
  WindowMgr::Instance().CloseWindow<OrvMsgTipWindow>();
}

}  // namespace reaper
