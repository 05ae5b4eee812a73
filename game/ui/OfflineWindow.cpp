/*
 * Offers the income earned while away and pays it through the gate. Install puts OpenWindow behind
 * a model hook; OpenWindow works out the sum, writes it into the texts and opens the window, whose
 * OnPreOpen arms the gate. Both buttons end in Collect, which adds the gold, asks for a save and
 * starts the delayed message that makes MainWindow fly the coins.
 */
#include "game/ui/OfflineWindow.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/CoDelegator.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/CurrencyType.h"
#include "game/core/SaveRequest.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/model/ModelHooks.h"
#include "game/model/WorldMgr.h"
#include "game/ui/HudSpace.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void OfflineWindow::Install() {
  ModelHooks::openOfflineWindow = [](std::int64_t seconds) { OpenWindow(seconds); };
}

void OfflineWindow::OpenWindow(std::int64_t seconds) {
  const double reward = WorldMgr::Instance().SecondIncome * static_cast<double>(seconds);
  // Written as a negated comparison so that NaN is turned away along with 0 and negative sums.
  // With an income of 50 a second, 3600 seconds give 180000, and the advertisement button shows
  // 360000.
  if (!(reward > 0.0)) return;
  OfflineWindow* w = Instance();
  if (!w) {
    Log::Error("OfflineWindow: window asset missing; the offline reward is not offered");
    return;
  }
  // Already up (a second return inside one showing): the newer sum counts, paid once.
  w->reward = reward;
  const std::string plain = ToolMgr::ACNum(reward, false, 3);
  if (w->txtCount) w->txtCount->SetText(plain);
  if (w->txtCollect) w->txtCollect->SetText(plain);
  if (w->txtCollectAd) w->txtCollectAd->SetText(ToolMgr::ACNum(reward * 2.0, false, 3));
  // A window that is already open is not opened again, so its gate is not armed a second time.
  if (!w->hasOpen) WindowMgr::Instance().OpenWindow<OfflineWindow>();
}

void OfflineWindow::InitCtrl() {
  GameObject* go = &GetGameObject();
  btnClose = Util::GetChildControl<Button>(go, "Root/BG/btnClose");
  txtCount = Util::GetChildControl<Text>(go, "Root/BG/txtCoin");
  btnAD = Util::GetChildControl<Button>(go, "Root/BG/btnCollect");
  txtCollect = Util::GetChildControl<Text>(go, "Root/BG/btnClose/txtCoin");
  txtCollectAd = Util::GetChildControl<Text>(go, "Root/BG/btnCollect/txtCoin");
}

void OfflineWindow::OnPreOpen() { gate.Open(); }

void OfflineWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &OfflineWindow::OnCloseClick);
  if (btnAD) btnAD->AddListener(this, &OfflineWindow::OnADClick);
}

void OfflineWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &OfflineWindow::OnCloseClick);
  if (btnAD) btnAD->RemoveListener(this, &OfflineWindow::OnADClick);
}

// Static, with amount and point passed by value: it needs nothing of the window, which may close
// before the coins fly.
void OfflineWindow::Collect(double amount, Vec3 from) {
  CurrencyMgr::Instance().SetGold(CurrencyMgr::Instance().Gold() + amount);
  SaveRequest::Now(SaveReason::Reward);
  CoDelegator::StartRoutine(FlyMoneyLater(from));
}

Routine OfflineWindow::FlyMoneyLater(Vec3 from) {
  co_await WaitForSeconds(kFlyDelay);
  Send::SendMsg(SendType::ShowFlyCoin,
                {MsgValue(CurrencyType::Gold), MsgValue(from), MsgValue(std::int32_t{kFlyCoins}), MsgValue(false)});
}

void OfflineWindow::OnCloseClick() {
  const double amount = reward;
  const Vec3 from = HudSpace::LaidOutPosition(GetTransform());
  // PayNow does nothing when this opening has paid already; the window closes either way.
  gate.PayNow([amount, from] { Collect(amount, from); });
  WindowMgr::Instance().CloseWindow<OfflineWindow>();
}

void OfflineWindow::OnADClick() {
  // The doubled sum is fixed at the tap, so a newer reward set while the advertisement plays does
  // not alter this payout.
  const double amount = reward * 2.0;
  const Vec3 from = HudSpace::LaidOutPosition(GetTransform());
  gate.PayAfterAd("Offline", [amount, from] {
    Collect(amount, from);
    WindowMgr::Instance().CloseWindow<OfflineWindow>();
  });
}

}  // namespace reaper
