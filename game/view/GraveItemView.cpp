/*
 * Ties one grave's scene object to its model and to the upgrade panel, which shares that model.
 * SetData finds the parts, draws the current state and subscribes; from then on the model's
 * actions drive the unlock, step, fill and upgrade visuals. Taps do not change the model here:
 * both tap targets lead to OpenPanel, which closes other panels by message and opens this grave's
 * own. Clear detaches the view from the controls and the model, and SetData calls it before
 * binding again.
 */
#include "game/view/GraveItemView.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/core/Send.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/GuideMgr.h"
#include "game/view/GraveUI.h"
#include "game/view/ViewUtil.h"

namespace reaper {

namespace {
constexpr std::string_view kOwner = "GraveItemView";
constexpr float kPopIn = 0.2f;  // seconds for a new grave or step piece to grow in
// The bat hovers this far to the -x side of the queue's head.
constexpr float kBatPointOffsetX = -2.0f;
}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// GraveUI type, which the header only declares.
GraveItemView::GraveItemView() = default;

GraveItemView::~GraveItemView() {
  // registered_ is set only with a model present and reset by Clear, so the handlers are not
  // removed a second time.
  if (registered_ && info) {
    info->unlockAction.Remove(this, &GraveItemView::Unlock);
    info->refreshCountAction.Remove(this, &GraveItemView::RefreshCount);
    info->stepAddAction.Remove(this, &GraveItemView::RefreshStep);
    info->upgradeAction.Remove(this, &GraveItemView::Upgrade);
  }
}

// A null model is accepted: the parts are found and the taps connected, but nothing is drawn or
// subscribed.
void GraveItemView::SetData(GameObject* go, GraveItemInfo* model) {
  if (itemGO) Clear();
  using ViewUtil::Child;
  using ViewUtil::Control;
  itemGO = go;
  info = model;
  unlockGO = Child(itemGO, "Grave", kOwner);
  fillGO = Child(itemGO, "fill", kOwner);
  imgFill = Control<Image>(itemGO, "fill/Canvas/imgFill", kOwner);
  btnUpgradeGrave = Control<ClickTriggerProxy>(itemGO, "btnGrave", kOwner);
  arrowGO = Child(itemGO, "btnGrave/arrow", kOwner);
  waitPoint = Child(itemGO, "WaitPoint", kOwner);
  intoPoint = Child(itemGO, "IntoPoint", kOwner);
  // The step pieces are the direct children of the grave object, so their order in the scene is
  // the order in which they appear.
  stepRoot = unlockGO;
  upgradeFX = Control<ParticleSystem>(itemGO, "fx_UpgradeTomb", kOwner);
  btnUnlockGrave = Control<ClickTriggerProxy>(itemGO, "Add", kOwner);

  // The panel's handlers go onto the model first, so it reacts before this view.
  if (GameObject* panel = Child(itemGO, "uiUpgradeGrave", kOwner)) graveUI = std::make_unique<GraveUI>(panel, info);

  txtUnlockCost = Control<Text>(itemGO, "Add/txtCoin", kOwner);
  tipGO = Child(itemGO, "Add/tip", kOwner);
  fxPoint = Child(itemGO, "FXPoint", kOwner);

  // Needs the panel and the price text found above, since RefreshUI reaches both.
  InitView();

  if (btnUpgradeGrave) btnUpgradeGrave->clickAction.Add(this, &GraveItemView::ClickUpgrade);
  if (btnUnlockGrave) btnUnlockGrave->clickAction.Add(this, &GraveItemView::ClickUnlock);
  if (info) {
    info->unlockAction.Add(this, &GraveItemView::Unlock);
    info->refreshCountAction.Add(this, &GraveItemView::RefreshCount);
    info->stepAddAction.Add(this, &GraveItemView::RefreshStep);
    info->upgradeAction.Add(this, &GraveItemView::Upgrade);
    registered_ = true;
  }
}

// Unlock shows the grave and its upgrade target, WaitLock shows the "Add" target, and Lock shows
// neither.
void GraveItemView::InitView() {
  if (!info) return;
  ViewUtil::SetActive(fillGO, false);
  ViewUtil::SetActive(ViewUtil::ObjectOf(upgradeFX), false);
  const UnlockState state = info->GetUnlockState();
  ViewUtil::SetActive(unlockGO, state == UnlockState::Unlock);
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnUpgradeGrave), state == UnlockState::Unlock);
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnUnlockGrave), state == UnlockState::WaitLock);
  ViewUtil::SetActive(tipGO, state == UnlockState::WaitLock && info->CheckCanUnlock());
  RefreshUI();
  // Passing true places the existing pieces without the grow-in animation.
  RefreshStep(true);
}

void GraveItemView::RefreshUI() {
  if (!info) return;
  switch (info->GetUnlockState()) {
    case UnlockState::Unlock: {
      bool arrow = info->CheckCanUpgrade();
      // At the top level the arrow stands for prestige instead: with maxPrestige 3 it shows at
      // prestige 2 and goes at 3.
      if (!arrow && info->GetLevel() >= GraveItemInfo::MAX_LEVEL) arrow = info->GetPrestigeLv() < info->maxPrestige;
      ViewUtil::SetActive(arrowGO, arrow);
      break;
    }
    case UnlockState::WaitLock: {
      const bool affordable = info->CheckCanUnlock();
      ViewUtil::SetActive(arrowGO, affordable);
      ViewUtil::SetWords(txtUnlockCost, ViewUtil::PriceText(info->GetUnlockCost()));
      ViewUtil::SetActive(tipGO, affordable);
      break;
    }
    case UnlockState::Lock:
      break;
  }
  // The panel is refreshed in each state, a locked slot included.
  if (graveUI) graveUI->Refresh();
}

// Shows the pieces whose index is below step: at step 3 these are 0, 1 and 2, and unless isInit is
// set, piece 2, the newest, grows in. Step 0 hides them all.
void GraveItemView::RefreshStep(bool isInit) {
  if (!stepRoot || !info) return;
  Transform& root = stepRoot->GetTransform();
  for (int i = 0; i < root.ChildCount(); ++i) {
    Transform* piece = root.GetChild(i);
    ViewUtil::SetActive(&piece->GetGameObject(), i < info->step);
    if (!isInit && i + 1 == info->step) {
      piece->SetLocalScale(Vec3::Zero());
      Tweens::Scale(*piece, 1.0f, kPopIn);
    }
  }
}

// The fill is visible only while the model's canCountEnter holds; the amount is written either
// way.
void GraveItemView::RefreshCount(float progress) {
  if (!info) return;
  ViewUtil::SetActive(fillGO, info->canCountEnter);
  if (imgFill) imgFill->SetFillAmount(progress);
}

void GraveItemView::Upgrade() {
  if (!upgradeFX) return;
  GameObject& fx = upgradeFX->GetGameObject();
  // InitView leaves the effect object inactive, so the first upgrade switches it on; if it is
  // still active at a later one, it is restarted.
  if (fx.ActiveSelf())
    upgradeFX->Restart();
  else
    fx.SetActive(true);
}

// The step pieces are children of the grave and grow in with it, and the tip disappears along with
// its parent "Add".
void GraveItemView::Unlock() {
  if (unlockGO) {
    ViewUtil::SetActive(unlockGO, true);
    Transform& t = unlockGO->GetTransform();
    t.SetLocalScale(Vec3::Zero());
    Tweens::Scale(t, 1.0f, kPopIn);
  }
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnUnlockGrave), false);
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnUpgradeGrave), true);
}

void GraveItemView::ClickUpgrade() { OpenPanel(); }
void GraveItemView::ClickUnlock() { OpenPanel(); }

void GraveItemView::OpenPanel() {
  const GuideMgr& guide = GuideMgr::Instance();
  // During the tutorial a tap counts only at the step that asks for it.
  if (guide.IsGuide() && guide.CurGuideType() != GuideType::ClickGrave) return;
  // Has to be read before the message below, which closes this panel too. Read afterwards it would
  // be false, and a tap on an open panel would reopen it instead of shutting it.
  const bool wasOpen = graveUI && graveUI->CheckEnable();
  // Every grave tap closes whatever panel is open first, this one included.
  Transform* tapped = btnUpgradeGrave ? &btnUpgradeGrave->GetTransform() : nullptr;
  // Carries the upgrade target's transform even when the tap came from "Add".
  Send::SendMsg(SendType::DisableAllUI, {MsgValue(tapped)});
  if (!wasOpen && graveUI) graveUI->SetEnable(false, true);
}

void GraveItemView::DisableGraveUI() {
  if (graveUI) graveUI->SetEnable(false, false);
}

void GraveItemView::RefreshDoubleGO() {
  if (graveUI) graveUI->RefreshDoubleGO();
}

void GraveItemView::EnableBat() {
  if (graveUI) graveUI->EnableBat();
}

void GraveItemView::CheckFirst(IGraveGhost* ghost) {
  if (info) info->CheckFirst(ghost);
}

// A queue head at x = 5 gives x = 3, with y and z unchanged. Without a wait point the grave's own
// position is used with no offset, and without a grave the origin.
Vec3 GraveItemView::GetBatPoint() const {
  if (!waitPoint) return itemGO ? itemGO->GetTransform().Position() : Vec3::Zero();
  return waitPoint->GetTransform().Position() + Vec3{kBatPointOffsetX, 0.0f, 0.0f};
}

GameObject* GraveItemView::GetFirstBtn() const { return ViewUtil::ObjectOf(btnUnlockGrave); }

GameObject* GraveItemView::GetFirstUnlockBtn() const { return graveUI ? graveUI->GetFirstUnlockBtn() : nullptr; }

// Keeps itemGO, info and the panel object, so IsBound stays true afterwards; only the
// subscriptions end. Resetting registered_ keeps the destructor from removing them again.
void GraveItemView::Clear() {
  if (btnUpgradeGrave) btnUpgradeGrave->clickAction.Remove(this, &GraveItemView::ClickUpgrade);
  if (btnUnlockGrave) btnUnlockGrave->clickAction.Remove(this, &GraveItemView::ClickUnlock);
  if (registered_ && info) {
    info->unlockAction.Remove(this, &GraveItemView::Unlock);
    info->refreshCountAction.Remove(this, &GraveItemView::RefreshCount);
    info->stepAddAction.Remove(this, &GraveItemView::RefreshStep);
    info->upgradeAction.Remove(this, &GraveItemView::Upgrade);
  }
  registered_ = false;
  if (graveUI) graveUI->Clear();
}

}  // namespace reaper
