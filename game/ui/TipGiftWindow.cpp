/*
 * Shows one gift with its sum and pays it either as it is or multiplied by adMul after an ad.
 * OpenWindow stores the gift and its reward first, then the window opens and Fill writes them out.
 * Both pay buttons go through `gate`, which is handed a closure that ends in Collect. Each gift
 * taken in holds a place among the gifts on show, and that place is given back by Recycle when the
 * gift is replaced or the window closes.
 */
#include "game/ui/TipGiftWindow.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/CoDelegator.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/CurrencyType.h"
#include "game/core/RefTipGift.h"
#include "game/core/SaveRequest.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/UtilText.h"
#include "game/ui/HudSpace.h"
#include "game/ui/NumberText.h"
#include "game/ui/TipGiftInfo.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void TipGiftWindow::OpenWindow(TipInfo* info) {
  TipGiftWindow* w = Instance();
  // The tipType test is what makes the static_cast valid; null or another kind of tip ends in the
  // log line below.
  auto* gift = info && info->tipType == TipType::Gift ? static_cast<TipGiftInfo*>(info) : nullptr;
  if (!gift) {
    Log::Error("tipGiftInfo cant be null");
    return;
  }
  if (!w) {
    // No window to pay through: give the place back so gifts keep coming.
    Log::Error("TipGiftWindow: window asset missing; the gift is dropped");
    gift->Recycle();
    return;
  }
  if (w->hasOpen) {
    // Already showing a gift: the showing it replaces gives its place back
    // (each tapped button holds one, the same gift may be on two), so the
    // count of gifts on show stays true.
    if (w->tipInfo) w->tipInfo->Recycle();
    w->tipInfo = info;
    w->tipGiftInfo = gift;
    // The sum is drawn at random, so it is asked for once per showing and kept; calling
    // GetRewardCount again in Fill or on a tap could pay a different sum from the one shown.
    w->reward = gift->GetRewardCount();
    w->gate.Open();
    w->Fill();
    return;
  }
  // These must be set before the window opens, because OnPreOpen calls Fill, which reads them.
  w->tipInfo = info;
  w->tipGiftInfo = gift;
  w->reward = gift->GetRewardCount();
  WindowMgr::Instance().OpenWindow<TipGiftWindow>();
}

void TipGiftWindow::InitCtrl() {
  TipInfoWindow::InitCtrl();
  GameObject* go = &GetGameObject();
  txtDesc = Util::GetChildControl<Text>(go, "Root/BG/txtDesc");
  txtRewardCount = Util::GetChildControl<Text>(go, "Root/BG/txtCount");
  btnAD = Util::GetChildControl<Button>(go, "Root/BG/btnAD");
  txtAdMul = Util::GetChildControl<Text>(go, "Root/BG/btnAD/layout/txtMul");
  txtADReward = Util::GetChildControl<Text>(go, "Root/BG/btnAD/txtCount");
  if (txtAdMul) txtAdMul->SetText("x" + NumberText::Default(adMul));
  // The free button starts hidden, and ShowOkLater brings it in.
  if (btnOK) btnOK->GetGameObject().SetActive(false);
}

void TipGiftWindow::OnPreOpen() {
  gate.Open();
  Fill();
  // Only the first opening holds the free button back; later it is there at once.
  if (btnOK && !btnOK->GetGameObject().ActiveSelf() && !coDelay) coDelay = CoDelegator::StartRoutine(ShowOkLater());
}

void TipGiftWindow::Fill() {
  Util::SetTextFormat(txtTitle, "RANDOM GIFT", {});
  Util::SetTextFormat(txtDesc, tipGiftInfo && tipGiftInfo->refTipGift ? tipGiftInfo->refTipGift->Desc : "", {});
  if (tipGiftInfo) Util::SetSprite(imgIcon, tipGiftInfo->GetIconStr(true, 0), "UI");
  if (txtRewardCount) txtRewardCount->SetText(ToolMgr::ACNum(reward, false, 3));
  if (txtADReward) txtADReward->SetText(ToolMgr::ACNum(reward * static_cast<double>(adMul), false, 3));
}

// Closing the window does not stop this wait, so the button may already be there at the next
// opening. While coDelay is set, OnPreOpen starts no second wait.
Routine TipGiftWindow::ShowOkLater() {
  co_await WaitForSeconds(kOkDelay);
  coDelay = RoutineHandle{};
  if (btnOK) btnOK->GetGameObject().SetActive(true);
}

// Serves paid and dismissed gifts alike, so Collect does not recycle by itself. Clearing the
// pointers keeps a gift from being given back twice.
void TipGiftWindow::OnPreClose() {
  if (tipInfo) tipInfo->Recycle();
  tipInfo = nullptr;
  tipGiftInfo = nullptr;
}

void TipGiftWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &TipGiftWindow::OnCloseClick);
  // The listener is attached even while the button is hidden, so it works as soon as it appears.
  if (btnOK) btnOK->AddListener(this, &TipGiftWindow::OnOKClick);
  if (btnAD) btnAD->AddListener(this, &TipGiftWindow::OnADClick);
}

void TipGiftWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &TipGiftWindow::OnCloseClick);
  if (btnOK) btnOK->RemoveListener(this, &TipGiftWindow::OnOKClick);
  if (btnAD) btnAD->RemoveListener(this, &TipGiftWindow::OnADClick);
}

// The waiting routine uses this window's members when it resumes, so it must be stopped before the
// window goes away.
void TipGiftWindow::DestroyUI() {
  if (coDelay) CoDelegator::StopRoutine(coDelay);
  coDelay = RoutineHandle{};
}

void TipGiftWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<TipGiftWindow>(); }

// Works from its arguments alone and not from the window's fields, so a gift swapped in meanwhile
// cannot change the sum. The gold is added before the save so that the save includes it.
void TipGiftWindow::Collect(double amount, Vec3 from) {
  Send::SendMsg(SendType::ShowFlyCoin,
                {MsgValue(CurrencyType::Gold), MsgValue(from), MsgValue(std::int32_t{kFlyCoins}), MsgValue(false)});
  CurrencyMgr::Instance().SetGold(CurrencyMgr::Instance().Gold() + amount);
  SaveRequest::Now(SaveReason::Reward);
  WindowMgr::Instance().CloseWindow<TipGiftWindow>();
}

void TipGiftWindow::OnOKClick() {
  const double amount = reward;
  // The coins start from the ad button for the free reward too, or from the window if that button
  // is missing.
  const Vec3 from =
      btnAD ? HudSpace::LaidOutPosition(btnAD->GetTransform()) : HudSpace::LaidOutPosition(GetTransform());
  gate.PayNow([amount, from] { Collect(amount, from); });
}

void TipGiftWindow::OnADClick() {
  // The same product that Fill shows on the ad button, fixed at the tap and carried by value
  // through the ad.
  const double amount = reward * static_cast<double>(adMul);
  const Vec3 from =
      btnAD ? HudSpace::LaidOutPosition(btnAD->GetTransform()) : HudSpace::LaidOutPosition(GetTransform());
  gate.PayAfterAd("TipGift", [amount, from] { Collect(amount, from); });
}

}  // namespace reaper
