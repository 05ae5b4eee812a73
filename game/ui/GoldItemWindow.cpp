/*
 * Shows a money bag and pays its sum on a click, without an advertisement first. OpenWindow takes
 * over the given TipGiftInfo, and the window must recycle it when the asset is missing, when
 * another bag replaces it, or when the window closes. The sum is read once on opening, and both
 * Fill and OnSellClick use that stored number.
 */
#include "game/ui/GoldItemWindow.h"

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
#include "game/ui/HudSpace.h"
#include "game/ui/TipGiftInfo.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void GoldItemWindow::OpenWindow(TipGiftInfo* info, int id) {
  if (!info) {
    Log::Error("tipGiftInfo cant be null");
    return;
  }
  GoldItemWindow* w = Instance();
  if (!w) {
    Log::Error("GoldItemWindow: window asset missing; the money bag is dropped");
    info->Recycle();
    return;
  }
  // A bag opened over an open one: the replaced showing gives its place back.
  if (w->hasOpen && w->tipGiftInfo) w->tipGiftInfo->Recycle();
  w->tipGiftInfo = info;
  w->factoryID = id;
  // Fixing the sum here keeps the amount shown and the amount paid the same, even if
  // GetRewardCount would give another value later.
  w->reward = info->GetRewardCount();
  // The open window is not opened a second time, so the gate and the controls are renewed here as
  // OnPreOpen would do.
  if (w->hasOpen) {
    w->gate.Open();
    w->Fill();
    return;
  }
  WindowMgr::Instance().OpenWindow<GoldItemWindow>();
}

void GoldItemWindow::InitCtrl() {
  GameObject* go = &GetGameObject();
  btnSell = Util::GetChildControl<Button>(go, "Root/btnOK");
  txtTitle = Util::GetChildControl<Text>(go, "Root/title/txtTitle");
  txtDesc = Util::GetChildControl<Text>(go, "Root/txtTip");
  txtCount = Util::GetChildControl<Text>(go, "Root/txtCount");
  imgIcon = Util::GetChildControl<Image>(go, "Root/iconGold");
}

void GoldItemWindow::OnPreOpen() {
  gate.Open();
  Fill();
}

void GoldItemWindow::Fill() {
  Util::SetTextFormat(txtTitle, "MONEY BAG", {});
  Util::SetText(txtDesc, "Amazing! We got a money bag!");
  if (tipGiftInfo) Util::SetSprite(imgIcon, tipGiftInfo->GetIconStr(false, factoryID), "UI");
  if (txtCount) txtCount->SetText(ToolMgr::ACNum(reward, false, 3));
}

void GoldItemWindow::OnPreClose() {
  if (tipGiftInfo) tipGiftInfo->Recycle();
  // Clearing the pointer keeps a later OpenWindow or close from recycling the same bag again.
  tipGiftInfo = nullptr;
}

void GoldItemWindow::InitMsg() {
  if (btnSell) btnSell->AddListener(this, &GoldItemWindow::OnSellClick);
}

void GoldItemWindow::ClearMsg() {
  if (btnSell) btnSell->RemoveListener(this, &GoldItemWindow::OnSellClick);
}

void GoldItemWindow::OnSellClick() {
  const double amount = reward;
  const Vec3 from = HudSpace::LaidOutPosition(GetTransform());
  gate.PayNow([amount, from] {
    Send::SendMsg(SendType::ShowFlyCoin,
                  {MsgValue(CurrencyType::Gold), MsgValue(from), MsgValue(std::int32_t{kFlyCoins}), MsgValue(false)});
    CurrencyMgr::Instance().SetGold(CurrencyMgr::Instance().Gold() + amount);
    SaveRequest::Now(SaveReason::Reward);
    WindowMgr::Instance().CloseWindow<GoldItemWindow>();
    // The interstitial is requested last, once the gold is credited, the save requested and the
    // window told to close.
    Send::SendMsg(SendType::TryInterAD, Send::Empty());
  });
}

}  // namespace reaper
