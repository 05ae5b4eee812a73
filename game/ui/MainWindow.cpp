/*
 * Keeps the HUD in step with the game. InitCtrl finds the controls, OnPreOpen fills them, and from
 * InitMsg to ClearMsg bus messages drive the refreshes; the visibility of the world's name is
 * polled in Update instead. A ShowFlyCoin message is turned into a start and a target point and
 * then into pooled coins. A tap on the upgrade button opens the upgrade list and, at one tutorial
 * step, also starts a delayed message whose handle, delayNext, marks the wait and makes further
 * taps at that step do nothing.
 */
#include "game/ui/MainWindow.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CoDelegator.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/CurrencyType.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/core/UtilText.h"
#include "game/model/GuideMgr.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "game/ui/CounterPanel.h"
#include "game/ui/FlyRewardProxy.h"
#include "game/ui/FxCoinProxy.h"
#include "game/ui/HudSpace.h"
#include "game/ui/TipPanelProxy.h"
#include "game/ui/UpgradeWindow.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

// Defined here, where CounterPanel, FlyRewardProxy and TipPanelProxy are complete types: the
// header only declares them, and unique_ptr needs the full type to delete its object.
MainWindow::MainWindow() = default;
MainWindow::~MainWindow() = default;

void MainWindow::InitCtrl() {
  GameObject* go = &GetGameObject();
  txtGold = Util::GetChildControl<Text>(go, "Root/bgCoin/txtCoin");
  imgCoin = Util::GetChildControl<Image>(go, "Root/bgCoin/imgCoin");
  txtWorld = Util::GetChildControl<Text>(go, "Root/bgWorld/txtWorld");
  if (Transform* world = GetTransform().Find("Root/bgWorld")) bgWorld = &world->GetGameObject();
  flyHelp = GetTransform().Find("Root/Fly");
  Transform* count = GetTransform().Find("Root/Left/CountPanel");
  // The three panel wrappers are created even when their object is not found, with null handed in,
  // because OnPreOpen, InitMsg, ClearMsg and Update call them without a check.
  counterPanel = std::make_unique<CounterPanel>(count ? &count->GetGameObject() : nullptr);
  Transform* fly = GetTransform().Find("Root/FlyReward");
  flyReward = std::make_unique<FlyRewardProxy>(fly ? &fly->GetGameObject() : nullptr);
  btnUpgrade = Util::GetChildControl<Button>(go, "Root/Bottom/btnUpgrade");
  if (btnUpgrade)
    if (Transform* tip = btnUpgrade->GetTransform().Find("imgTip")) upgradeTip = &tip->GetGameObject();
  Transform* tips = GetTransform().Find("Root/Left/Tip");
  tipPanel = std::make_unique<TipPanelProxy>(tips ? &tips->GetGameObject() : nullptr);
  if (!txtGold || !imgCoin || !btnUpgrade)
    Log::Error(
        "MainWindow: ui/Win_MainWindow lacks Root/bgCoin/txtCoin, Root/bgCoin/imgCoin or Root/Bottom/btnUpgrade");
}

void MainWindow::OnPreOpen() {
  RefreshGold();
  RefreshWorldName();
  RefreshWorldNameShown();
  counterPanel->OnPreOpen();
  RefreshUpgradeTip();
}

void MainWindow::InitMsg() {
  counterPanel->InitMsg();
  tipPanel->SetData();
  flyReward->OnOpen();
  Send::RegisterMsg(SendType::GoldChange, this, &MainWindow::GoldChange);
  Send::RegisterMsg(SendType::ShowFlyCoin, this, &MainWindow::ShowFlyCoin);
  Send::RegisterMsg(SendType::UpgradeSuccess, this, &MainWindow::UprgadeSuccess);
  Send::RegisterMsg(SendType::RefreshWorld, this, &MainWindow::RefreshWorld);
  if (btnUpgrade) btnUpgrade->AddListener(this, &MainWindow::OnUpgradeClick);
}

// Mirrors InitMsg: a handler or listener added there needs its removal here, with the same target
// and method, or it would stay registered after the window closes.
void MainWindow::ClearMsg() {
  counterPanel->ClearMsg();
  tipPanel->ClearData();
  flyReward->OnClose();
  Send::UnregisterMsg(SendType::GoldChange, this, &MainWindow::GoldChange);
  Send::UnregisterMsg(SendType::ShowFlyCoin, this, &MainWindow::ShowFlyCoin);
  Send::UnregisterMsg(SendType::UpgradeSuccess, this, &MainWindow::UprgadeSuccess);
  Send::UnregisterMsg(SendType::RefreshWorld, this, &MainWindow::RefreshWorld);
  if (btnUpgrade) btnUpgrade->RemoveListener(this, &MainWindow::OnUpgradeClick);
}

// When the window is destroyed while open, its handlers come off first, since they point at this
// object. The waiting tutorial step is stopped for the same reason: DelayNextGuide resumes into
// this object's members.
void MainWindow::DestroyUI() {
  if (hasOpen) ClearMsg();
  if (delayNext) CoDelegator::StopRoutine(delayNext);
  delayNext = RoutineHandle{};
}

void MainWindow::Update() {
  flyReward->Update();
  RefreshWorldNameShown();
}

void MainWindow::RefreshWorldNameShown() {
  const bool shown = !GuideMgr::Instance().IsGuide();
  // Update comes through here each time it runs, so SetActive is called only when the state really
  // changes.
  if (bgWorld && bgWorld->ActiveSelf() != shown) bgWorld->SetActive(shown);
}

void MainWindow::RefreshGold() {
  if (txtGold) txtGold->SetText(ToolMgr::ACNum(CurrencyMgr::Instance().Gold(), false, 3));
}

void MainWindow::RefreshUpgradeTip() {
  if (upgradeTip) upgradeTip->SetActive(UpgradeMgr::Instance().CheckCanUpgrade());
}

// The marker depends on what the player can afford, so a change of gold refreshes it along with
// the number.
void MainWindow::GoldChange(MsgArgs) {
  RefreshGold();
  RefreshUpgradeTip();
}

void MainWindow::UprgadeSuccess(MsgArgs) { RefreshUpgradeTip(); }

void MainWindow::RefreshWorld(MsgArgs) {
  RefreshWorldName();
  RefreshUpgradeTip();
}

void MainWindow::RefreshWorldName() {
  const WorldInfo* world = WorldMgr::Instance().CurWorld();
  // Without a current world the text keeps what it showed before.
  if (txtWorld && world) Util::SetText(txtWorld, world->refWorld.Name);
}

void MainWindow::OnUpgradeClick() {
  GuideMgr& guide = GuideMgr::Instance();
  if (guide.IsGuide()) {
    const GuideType step = guide.CurGuideType();
    // At UpgradeHire the list may have been closed without the hire: the
    // button opens it again, or the tutorial could never go on.
    if (step != GuideType::ClickUpgrade && step != GuideType::UpgradeHire) return;
    if (step == GuideType::ClickUpgrade) {
      // One step per tap: a second tap inside the delay would skip the hire.
      if (delayNext) return;
      // The handle makes a second tap, say 0.2 s after the first, return above while the 0.5 s are
      // still running; DelayNextGuide clears it again.
      delayNext = CoDelegator::StartRoutine(DelayNextGuide());
    }
  }
  WindowMgr::Instance().OpenWindow<UpgradeWindow>();
}

Routine MainWindow::DelayNextGuide() {
  co_await WaitForSeconds(kGuideDelay);
  // Cleared before the message goes out, so that whatever reacts to NextGuide already finds
  // GuideDelayRunning false.
  delayNext = RoutineHandle{};
  Send::SendMsg(SendType::NextGuide, Send::Empty());
}

void MainWindow::ShowFlyCoin(MsgArgs args) {
  // The four values are read by position below, so a shorter list is refused before an index runs
  // past its end. OfflineWindow, for one, sends Gold, a point, 20 and false.
  if (args.size() < 4) {
    Log::Error("MainWindow: ShowFlyCoin needs [CurrencyType, position, count, anchored]; ignored");
    return;
  }
  const CurrencyType kind = args[0].AsEnum<CurrencyType>();
  Vec3 start = args[1].AsVec3();
  const int count = args[2].AsInt();
  const bool anchored = args[3].AsBool();
  Vec3 target = Vec3::Zero();
  // An anchored start is a layout position, not yet a point to fly from. The helper object is
  // moved there and laid out at once, so that the position read back is in the same space as the
  // target; with anchored false the start is used as it comes.
  if (anchored && flyHelp) {
    if (auto* r = flyHelp->GetGameObject().GetComponent<RectTransform>()) {
      r->SetAnchoredPosition(Vec2(start.x, start.y));
      r->ApplyLayout();
    }
    start = HudSpace::LaidOutPosition(*flyHelp);
  }
  if (kind == CurrencyType::Gold && imgCoin) target = HudSpace::LaidOutPosition(imgCoin->GetTransform());
  ShowFlyEffect(start, target, count, "coin");
}

void MainWindow::ShowFlyEffect(Vec3 start, Vec3 target, int count, std::string_view icon) {
  ObjectPool& pool = ObjectPool::Instance();
  for (int i = 0; i < count; ++i) {
    GameObject* go = pool.GetGO("Particle", "FxFly", pool.PoolTrans(), false);
    if (!go) return;  // the pool has said which asset is missing
    // A pooled object may come back from an earlier flight with its proxy still on it, so the
    // component is added only when missing.
    FxCoinProxy* coin = Util::AddMissingComponent<FxCoinProxy>(go);
    go->GetTransform().SetParent(&GetTransform(), true);
    go->GetTransform().SetAsLastSibling();
    coin->SetData(icon);
    coin->Spawn(start, target, kFlyRadius, 1.0f);
  }
}

// Without the button the answer is the zero vector.
Vec3 MainWindow::GetBtnUpgradePos() const {
  return btnUpgrade ? HudSpace::LaidOutPosition(btnUpgrade->GetTransform()) : Vec3::Zero();
}

}  // namespace reaper
