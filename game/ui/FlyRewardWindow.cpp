/*
 * Shows one of three offers and hands its payment to the reward gate. OpenWindow writes the kind
 * and the sum to the instance before it asks for the window, because OnPreOpen opens the gate and
 * fills the controls from those fields. OnCollectClick passes the gate a callback that pays by
 * kind: cash goes straight to the gold balance, while the two timed kinds go out as a UseAD
 * message. The callback ends by closing the window, whichever kind was paid.
 */
#include "game/ui/FlyRewardWindow.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/CurrencyType.h"
#include "game/core/SaveRequest.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/core/UtilText.h"
#include "game/model/ADType.h"
#include "game/ui/HudSpace.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void FlyRewardWindow::OpenWindow(FlyRewardType type, double cash) {
  FlyRewardWindow* w = Instance();
  if (!w) {
    Log::Error("FlyRewardWindow: window asset missing; the offer is dropped");
    return;
  }
  w->curRewardType = type;
  w->cashReward = cash;
  // A window already on show is reused: the new offer replaces the old one in place, so the two
  // steps of OnPreOpen are repeated here.
  if (w->hasOpen) {
    w->gate.Open();
    w->Fill();
    return;
  }
  WindowMgr::Instance().OpenWindow<FlyRewardWindow>();
}

void FlyRewardWindow::InitCtrl() {
  GameObject* go = &GetGameObject();
  btnClose = Util::GetChildControl<Button>(go, "Root/BG/btnClose");
  txtTitle = Util::GetChildControl<Text>(go, "Root/BG/Title");
  txtDesc = Util::GetChildControl<Text>(go, "Root/BG/bgList/txtDesc");
  btnCollect = Util::GetChildControl<Button>(go, "Root/BG/btnCollect");
  // The object is kept beside its text because Fill switches the whole object on and off.
  if (Transform* t = GetTransform().Find("Root/BG/txtTime")) {
    timeGO = &t->GetGameObject();
    txtTime = timeGO->GetComponent<Text>();
  }
  imgIcon = Util::GetChildControl<Image>(go, "Root/BG/bgList/icon");
  txtCashReward = Util::GetChildControl<Text>(go, "Root/BG/txtCoin");
}

void FlyRewardWindow::OnPreOpen() {
  gate.Open();
  Fill();
}

void FlyRewardWindow::Fill() {
  // One window serves each kind in turn, so both objects are set on every fill; otherwise the sum
  // or the time of an earlier offer could stay visible.
  const bool coin = curRewardType == FlyRewardType::Coin;
  if (txtCashReward) txtCashReward->GetGameObject().SetActive(coin);
  if (timeGO) timeGO->SetActive(!coin);
  switch (curRewardType) {
    case FlyRewardType::Coin:
      Util::SetSprite(imgIcon, "flyChest", "UI");
      Util::SetText(txtTitle, "Free Cash");
      Util::SetText(txtDesc, "Get extra cash for free");
      if (txtCashReward) txtCashReward->SetText(ToolMgr::ACNum(cashReward, false, 3));
      break;
    case FlyRewardType::Boost:
      Util::SetSprite(imgIcon, "flySpeed", "UI");
      Util::SetText(txtTitle, "Boost");
      Util::SetText(txtDesc, "Speed X2 for 5 MIN");
      Util::SetText(txtTime, "5 MIN");
      break;
    case FlyRewardType::DoubleGain:
      Util::SetSprite(imgIcon, "flyBoost", "UI");
      Util::SetText(txtTitle, "Double Gain");
      Util::SetText(txtDesc, "Income X2 for 5 MIN!");
      Util::SetText(txtTime, "5 MIN");
      break;
  }
}

void FlyRewardWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &FlyRewardWindow::OnCloseClick);
  if (btnCollect) btnCollect->AddListener(this, &FlyRewardWindow::OnCollectClick);
}

void FlyRewardWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &FlyRewardWindow::OnCloseClick);
  if (btnCollect) btnCollect->RemoveListener(this, &FlyRewardWindow::OnCollectClick);
}

void FlyRewardWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<FlyRewardWindow>(); }

void FlyRewardWindow::OnCollectClick() {
  // The callback holds copies of the kind, the sum and the start point, so a later OpenWindow that
  // overwrites the fields cannot change what this click pays.
  const FlyRewardType type = curRewardType;
  const double cash = cashReward;
  const Vec3 from = HudSpace::LaidOutPosition(GetTransform());
  gate.PayAfterAd("FlyRewordAD_" + EnumToName(type), [type, cash, from] {
    switch (type) {
      case FlyRewardType::Coin:
        // The balance is read when the payment runs, not at the click, so gold earned in between
        // is kept: 100 now plus a reward of 50 gives 150. The save is requested after the credit
        // so that it can include it.
        CurrencyMgr::Instance().SetGold(CurrencyMgr::Instance().Gold() + cash);
        SaveRequest::Now(SaveReason::Reward);
        // The message carries the number of coins to fly, 20, and not the sum, which is already
        // credited above.
        Send::SendMsg(SendType::ShowFlyCoin, {MsgValue(CurrencyType::Gold), MsgValue(from),
                                              MsgValue(std::int32_t{kFlyCoins}), MsgValue(false)});
        break;
      case FlyRewardType::DoubleGain:
        Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(ADType::DoubleGain)});
        break;
      case FlyRewardType::Boost:
        Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(ADType::Speed)});
        break;
    }
    WindowMgr::Instance().CloseWindow<FlyRewardWindow>();
  });
}

}  // namespace reaper
