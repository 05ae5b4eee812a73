/*
 * Drives the panel over one grave: it looks up the panel's widgets, fills them from the grave's
 * model and turns button presses into purchases. A click checks the model and asks it or BuyMany
 * to buy; the labels are rewritten when the callbacks registered in the constructor come back to
 * Unlock, Upgrade, RefreshStep or Refresh. The model's unlock state picks which of the two pages
 * is shown and filled. Whether the panel is open at all is a separate matter, handled by
 * SetEnable. Two flags record which callbacks were added, so that Clear or the destructor takes
 * off just those.
 */
#include "game/view/GraveUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ColorMgr.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/model/ADMgr.h"
#include "game/model/BuyMany.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/GuideMgr.h"
#include "game/model/ModelGold.h"
#include "game/ui/PurchaseFeedback.h"
#include "game/ui/ResetFloorWindow.h"
#include "game/view/ViewUtil.h"

namespace reaper {

namespace {
constexpr std::string_view kOwner = "GraveUI";
constexpr float kPopUp = 0.1f;   // seconds to 1.2, then as long back to 1.0
constexpr float kShrink = 0.2f;  // seconds to close
constexpr float kPopScale = 1.2f;

// The step type counts only while the tutorial runs, so both conditions have to hold.
bool Guiding(GuideType step) {
  const GuideMgr& guide = GuideMgr::Instance();
  return guide.IsGuide() && guide.CurGuideType() == step;
}
}  // namespace

GraveUI::GraveUI(GameObject* panel, GraveItemInfo* info_) : itemGO(panel), info(info_) {
  using ViewUtil::Child;
  using ViewUtil::Control;
  // A missing piece leaves its pointer null, and the lookups under it pass that null on: without
  // btnUnlock, unlockButton is null and its two children are skipped with no further warnings.
  lockGO = Child(itemGO, "Canvas/Root/UnlockPanel", kOwner);
  btnUnlock = Control<Button>(lockGO, "bg/btnUnlock", kOwner);
  GameObject* unlockButton = ViewUtil::ObjectOf(btnUnlock);
  txtUnlockCost = Control<Text>(unlockButton, "txtCoin", kOwner);
  unableUnlockGO = Child(unlockButton, "unable", kOwner);
  unlockGO = Child(itemGO, "Canvas/Root/UpgradePanel", kOwner);
  txtLevel = Control<Text>(unlockGO, "bg/txtLevel", kOwner);
  starRoot = Child(unlockGO, "bg/bgFill/layout", kOwner);
  imgLevelFill = Control<Image>(unlockGO, "bg/bgFill/Fill", kOwner);
  txtGain = Control<Text>(unlockGO, "bg/txtCoin", kOwner);
  txtIntoTime = Control<Text>(unlockGO, "bg/txtTime", kOwner);
  btnUpgrade = Control<Button>(unlockGO, "bg/btnUpgrade", kOwner);
  GameObject* upgradeButton = ViewUtil::ObjectOf(btnUpgrade);
  txtUpgradeCost = Control<Text>(upgradeButton, "txtCoin", kOwner);
  unableUprgadeGO = Child(upgradeButton, "unable", kOwner);
  maxGO = Child(upgradeButton, "txtMax", kOwner);
  doubleGO = Child(unlockGO, "tipStarUp_01", kOwner);
  btnReset = Control<Button>(unlockGO, "bg/btnReset", kOwner);
  imgPrestige = Control<Image>(unlockGO, "bg/txtLevel/IconMedal", kOwner);
  btnMulti = Control<Button>(unlockGO, "bg/btnMulti", kOwner);
  txtMulti = Control<Text>(unlockGO, "bg/btnMulti/txtMulti", kOwner);

  InitView();

  if (btnUnlock) btnUnlock->AddListener(this, &GraveUI::OnUnlockClick);
  if (btnUpgrade) btnUpgrade->AddListener(this, &GraveUI::OnUpgradeClick);
  if (btnReset) btnReset->AddListener(this, &GraveUI::OnResetClick);
  if (btnMulti) btnMulti->AddListener(this, &GraveUI::OnMultiClick);
  // Added even when info is null, unlike the model's callbacks below, which is why the two
  // registrations need separate flags.
  BuyMany::Instance().changed.Add(this, &GraveUI::Refresh);
  multiRegistered_ = true;
  if (info) {
    info->unlockAction.Add(this, &GraveUI::Unlock);
    info->upgradeAction.Add(this, &GraveUI::Upgrade);
    info->stepAddAction.Add(this, &GraveUI::RefreshStep);
    registered_ = true;
  }
}

GraveUI::~GraveUI() {
  // The scene may already be gone when the views are torn down (tests that
  // boot the game again); only the model's callbacks are ours to remove then.
  if (multiRegistered_ && BuyMany::HasInstance()) BuyMany::Instance().changed.Remove(this, &GraveUI::Refresh);
  if (registered_ && info) {
    info->unlockAction.Remove(this, &GraveUI::Unlock);
    info->upgradeAction.Remove(this, &GraveUI::Upgrade);
    info->stepAddAction.Remove(this, &GraveUI::RefreshStep);
  }
}

// Brings the pages in line with the model's present state and leaves the panel closed. In the Lock
// state both pages are hidden. It uses the widget pointers, so the constructor runs it after the
// lookups.
void GraveUI::InitView() {
  ViewUtil::SetActive(doubleGO, false);
  const UnlockState state = info ? info->GetUnlockState() : UnlockState::Lock;
  ViewUtil::SetActive(lockGO, state == UnlockState::WaitLock);
  ViewUtil::SetActive(unlockGO, state == UnlockState::Unlock);
  RefreshResetButton();
  RefreshPrestige();
  if (state == UnlockState::Unlock) {
    Refresh();
    RefreshStep(true);
    RefreshDoubleGO();
  } else if (state == UnlockState::WaitLock) {
    ViewUtil::SetWords(txtUnlockCost, ViewUtil::PriceText(info->GetUnlockCost()));
    Refresh();
  }
  SetEnable(true, false);
}

float GraveUI::LevelFill(int level) {
  // Up to LAST_STEP_Level the +1 and -1 cancel, leaving the remainder in fifths: with a STEP_MUL
  // of 5, level 13 gives 3 / 5 = 0.6 and level 15 gives 0. Above it the count restarts from
  // LAST_STEP_Level, so four levels past it give 0.4.
  if (level > GraveItemInfo::LAST_STEP_Level) return static_cast<float>(level - GraveItemInfo::LAST_STEP_Level) / 10.0f;
  const int curStepLevel = level % GraveItemInfo::STEP_MUL + 1;
  return static_cast<float>(curStepLevel - 1) / 5.0f;
}

std::string GraveUI::IntoTimeText(float productTime, bool batInUse) {
  // A product time of 3 reads "3.00s", or "1.50s" with the bat boost.
  const float seconds = productTime * (batInUse ? kBatTimeFactor : 1.0f);
  return ToolMgr::FormatFixed(seconds, 2) + "s";
}

void GraveUI::Refresh() {
  if (!info) return;
  switch (info->GetUnlockState()) {
    case UnlockState::Unlock: {
      const int level = info->GetLevel();
      const bool atTop = level >= GraveItemInfo::MAX_LEVEL;
      ViewUtil::SetActive(maxGO, atTop);
      ViewUtil::SetActive(ViewUtil::ObjectOf(txtUpgradeCost), !atTop);
      ViewUtil::SetWordsFormat(txtLevel, "Level {0}", std::to_string(level));
      ViewUtil::SetText(txtGain, ToolMgr::ACNum(info->gain, false, 3));
      ViewUtil::SetText(txtIntoTime, IntoTimeText(info->productTime, ADMgr::Instance().batInUse()));
      if (atTop) {
        ViewUtil::SetText(txtUpgradeCost, "--");
      } else {
        // The plan is made against the gold balance of this moment, so the caption holds only
        // until the balance or the mode changes and Refresh has to run again.
        const BuyMode mode = BuyMany::Instance().Effective();
        const BuyMany::Plan plan = BuyMany::ForGrave(*info, mode, ModelGold::Balance());
        ViewUtil::SetText(txtUpgradeCost, BuyMany::Caption(mode, plan, info->GetUpgradeCost(-1)));
      }
      if (imgLevelFill) imgLevelFill->SetFillAmount(LevelFill(level));
      ViewUtil::SetActive(unableUprgadeGO, !info->CheckCanUpgrade());
      RefreshMulti();
      break;
    }
    case UnlockState::WaitLock:
      ViewUtil::SetActive(unableUnlockGO, !info->CheckCanUnlock());
      break;
    case UnlockState::Lock:
      break;
  }
}

void GraveUI::RefreshMulti() {
  const bool shown = BuyMany::SwitchShown();
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnMulti), shown);
  if (shown) ViewUtil::SetText(txtMulti, std::string(BuyMany::Name(BuyMany::Instance().Mode())));
}

void GraveUI::RefreshStep(bool /*isInit*/) {
  if (!starRoot || !info) return;
  // Parsed once, on the first call that gets this far, then shared by every panel.
  static const Color lit = ToolMgr::HexToColor(ColorMgr::STAR_ENABLE);
  static const Color unlit = ToolMgr::HexToColor(ColorMgr::STAR_DISABLE);
  Transform& root = starRoot->GetTransform();
  // Child order is star order: a step of 2 lights children 0 and 1. A child without an Image is
  // skipped but still takes up its index.
  for (int i = 0; i < root.ChildCount(); ++i) {
    if (Image* star = root.GetChild(i)->GetGameObject().GetComponent<Image>())
      star->SetColor(i < info->step ? lit : unlit);
  }
}

void GraveUI::RefreshPrestige() {
  if (!imgPrestige || !info) return;
  const int prestige = info->GetPrestigeLv();
  ViewUtil::SetActive(&imgPrestige->GetGameObject(), prestige > 0);
  // Prestige 3 asks for the sprite "ranking3". If that does not load, the medal is still shown
  // with the sprite it had before.
  if (prestige > 0) {
    const std::string name = "ranking" + std::to_string(prestige);
    if (LocalAssetMgr::Instance().Load_UISprite("UI", name)) imgPrestige->SetSprite("UI", name);
  }
}

void GraveUI::RefreshDoubleGO() { ViewUtil::SetActive(doubleGO, ADMgr::Instance().doubleGainInUse()); }

// Reads the boost from ADMgr instead of taking a parameter, so the same call serves both the start
// and the end of the boost.
void GraveUI::EnableBat() {
  if (info) ViewUtil::SetText(txtIntoTime, IntoTimeText(info->productTime, ADMgr::Instance().batInUse()));
}

// Runs as the model's unlockAction. Refresh picks its branch from the model's state, so the
// upgrade page is filled only if the model already reports Unlock when it fires this.
void GraveUI::Unlock() {
  if (Guiding(GuideType::ClickUnlockGrave)) Send::SendMsg(SendType::NextGuide, Send::Empty());
  ViewUtil::SetActive(lockGO, false);
  ViewUtil::SetActive(unlockGO, true);
  Refresh();
  RefreshStep(false);
}

// The stars are left out here because the model announces a new step through stepAddAction, which
// runs RefreshStep.
void GraveUI::Upgrade() {
  Refresh();
  RefreshPrestige();
  RefreshResetButton();
}

void GraveUI::RefreshResetButton() {
  if (!info) return;
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnReset), info->CheckCanPrestige());
}

void GraveUI::SetEnable(bool isInit, bool enable) {
  if (!itemGO) return;
  Transform& t = itemGO->GetTransform();
  // Drops a pop or shrink still under way, so that two tweens never drive the same scale when the
  // panel is reopened or closed midway.
  Tweens::Kill(&t);
  // Every grave tap closes every panel; one already shut has nothing to animate.
  if (!enable && !itemGO->ActiveSelf()) return;
  if (isInit) {
    ViewUtil::SetActive(itemGO, enable);
    // A finished shrink leaves the scale at 0, so opening at once has to restore it or the panel
    // would be active but invisible.
    if (enable) t.SetLocalScale(Vec3::One());
    return;
  }
  if (enable) {
    if (Guiding(GuideType::ClickGrave)) Send::SendMsg(SendType::NextGuide, Send::Empty());
    ViewUtil::SetActive(itemGO, true);
    t.SetLocalScale(Vec3::Zero());
    // Two tweens in a row, 0.1 s up to 1.2 and 0.1 s back to 1.0, so opening takes as long as the
    // 0.2 s shrink.
    Tweens::Scale(t, kPopScale, kPopUp).OnComplete([&t] { Tweens::Scale(t, 1.0f, kPopUp); });
  } else {
    GameObject* go = itemGO;
    // The object is switched off only once the shrink ends, since an inactive panel could not be
    // seen closing.
    Tweens::Scale(t, 0.0f, kShrink).OnComplete([go] { go->SetActive(false); });
  }
}

// Still true while the panel shrinks shut, because the object stays active until that tween
// completes.
bool GraveUI::CheckEnable() const { return ViewUtil::IsActive(itemGO); }

GameObject* GraveUI::GetFirstUnlockBtn() const { return ViewUtil::ObjectOf(btnUnlock); }

void GraveUI::OnUnlockClick() {
  // The model is asked again at the click: Refresh only shows the "unable" marker and does not
  // disable the button.
  if (!info || info->GetUnlockState() != UnlockState::WaitLock || !info->CheckCanUnlock()) return;
  info->Unlock();
  PurchaseFeedback::At(btnUnlock);  // the purchase sound comes with the unlock itself
}

void GraveUI::OnUpgradeClick() {
  if (!info || !info->CheckCanUpgrade()) return;
  // Feedback plays only if something was bought. The labels are not touched here; that is left to
  // the registered callbacks.
  if (BuyMany::Instance().BuyGrave(*info) > 0) PurchaseFeedback::At(btnUpgrade);
}

void GraveUI::OnMultiClick() {
  if (!BuyMany::SwitchShown()) return;
  // No relabelling is needed here, as each panel has its Refresh on BuyMany's changed event.
  BuyMany::Instance().Cycle();
  if (btnMulti) btnMulti->Flash();
}

void GraveUI::OnResetClick() {
  if (!info || info->GetPrestigeLv() >= info->maxPrestige) return;
  if (ResetFloorWindow* window = ResetFloorWindow::Instance()) window->SetData(info);
}

// For a panel object that outlives this view, as pooled graves do: the button listeners come off
// too, which the destructor leaves alone. Resetting both flags keeps the destructor from removing
// the model and BuyMany callbacks a second time.
void GraveUI::Clear() {
  if (btnUnlock) btnUnlock->RemoveListener(this, &GraveUI::OnUnlockClick);
  if (btnUpgrade) btnUpgrade->RemoveListener(this, &GraveUI::OnUpgradeClick);
  if (btnReset) btnReset->RemoveListener(this, &GraveUI::OnResetClick);
  if (btnMulti) btnMulti->RemoveListener(this, &GraveUI::OnMultiClick);
  if (multiRegistered_ && BuyMany::HasInstance()) BuyMany::Instance().changed.Remove(this, &GraveUI::Refresh);
  multiRegistered_ = false;
  if (registered_ && info) {
    info->unlockAction.Remove(this, &GraveUI::Unlock);
    info->upgradeAction.Remove(this, &GraveUI::Upgrade);
    info->stepAddAction.Remove(this, &GraveUI::RefreshStep);
  }
  registered_ = false;
}

}  // namespace reaper
