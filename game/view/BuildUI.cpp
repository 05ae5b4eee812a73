/*
 * Binds one scene panel to one house at a time and shows the stage that house is in. SetData finds
 * the controls and adds the tap listeners; SetInfo then attaches a house, draws its state and
 * subscribes to its timer and ready actions. Taps check the house's state before they change the
 * house, so a late or repeated tap does nothing. The house reports back through RefreshWaitTime
 * and ReadyBuild. Clear undoes both bindings and leaves the panel empty.
 */
#include "game/view/BuildUI.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/HouseItemInfo.h"
#include "game/services/AdManager.h"
#include "game/services/SoundMgr.h"
#include "game/ui/OrvMsgTipWindow.h"
#include "game/view/ViewUtil.h"

namespace reaper {

namespace {
constexpr std::string_view kOwner = "BuildUI";
constexpr float kPopUp = 0.1f;   // seconds to 1.2, then as long back to 1.0
constexpr float kShrink = 0.2f;  // seconds to close
constexpr float kPopScale = 1.2f;
constexpr std::string_view kSkipPlacement = "Skip_build_unlock_time";

// True only while the tutorial runs and stands at exactly this step, so a tap moves the tutorial
// on only when it is the tap being waited for.
bool Guiding(GuideType step) {
  const GuideMgr& guide = GuideMgr::Instance();
  return guide.IsGuide() && guide.CurGuideType() == step;
}
}  // namespace

// The house's actions hold this object's address, so they are dropped before it goes.
BuildUI::~BuildUI() { UnbindHouse(); }

// Call Clear before binding another panel: the pointers are overwritten here, and the old controls
// could then no longer be reached to remove their listeners.
void BuildUI::SetData(GameObject* panel) {
  using ViewUtil::Child;
  using ViewUtil::Control;
  itemGO = panel;
  trans = ViewUtil::TransformOf(itemGO);
  clickTrigger = Control<ClickTriggerProxy>(itemGO, "AddBuild", kOwner);
  txtFloorCost = Control<Text>(itemGO, "AddBuild/txtCoin", kOwner);
  lockGO = Child(itemGO, "uiUnlockBuild/Canvas/Root/UnlockPanel", kOwner);
  // Paths under lockGO and waitGO are relative to those pages, so each page has to be looked up
  // before its controls.
  btnUnlock = Control<Button>(lockGO, "bg/btnUnlock", kOwner);
  txtCost = Control<Text>(lockGO, "bg/btnUnlock/txtCoin", kOwner);
  unableGO = Child(lockGO, "bg/btnUnlock/unable", kOwner);
  waitGO = Child(itemGO, "uiUnlockBuild/Canvas/Root/WaitPanel", kOwner);
  btnAD = Control<Button>(waitGO, "bg/btnSkip", kOwner);
  txtTime = Control<Text>(waitGO, "bg/txtTime", kOwner);
  btnBuild = Control<Button>(waitGO, "bg/btnComplete", kOwner);
  tipGO = Child(itemGO, "AddBuild/tip", kOwner);
  signGO = Child(itemGO, "AddBuild/Sign", kOwner);
  siteGO = Child(itemGO, "Site", kOwner);
  txtWaitTitle = Control<Text>(waitGO, "bg/txtTitle", kOwner);

  if (clickTrigger) clickTrigger->clickAction.Add(this, &BuildUI::Click);
  if (btnUnlock) btnUnlock->AddListener(this, &BuildUI::TryUnlock);
  if (btnAD) btnAD->AddListener(this, &BuildUI::OnADClick);
  if (btnBuild) btnBuild->AddListener(this, &BuildUI::BuildNext);
  listening_ = true;
}

// Leaves info set; the callers replace or null it themselves.
void BuildUI::UnbindHouse() {
  if (!info) return;
  info->refreshTimeAction.Remove(this, &BuildUI::RefreshWaitTime);
  info->readyAction.Remove(this, &BuildUI::ReadyBuild);
}

// The old house is released first, or its timer would go on writing to this panel. A null house
// leaves the panel empty, with its look unchanged.
void BuildUI::SetInfo(HouseItemInfo* house) {
  UnbindHouse();
  info = house;
  if (!info) return;
  InitView();
  info->refreshTimeAction.Add(this, &BuildUI::RefreshWaitTime);
  info->readyAction.Add(this, &BuildUI::ReadyBuild);
}

void BuildUI::InitView() {
  if (!info) return;
  if (trans) {
    const Vec3 p = trans->LocalPosition();
    // Only the place along the row depends on the house: index 2 gives z = 2 * 14 = 28, while x is
    // 0 and the height is kept.
    trans->SetLocalPosition({0.0f, p.y, static_cast<float>(info->curIndex) * kHouseSpacing});
  }
  ViewUtil::SetActive(lockGO, false);
  const UnlockState state = info->GetState();
  ViewUtil::SetActive(waitGO, state == UnlockState::WaitLock);
  const std::string price = ViewUtil::PriceText(info->GetUnlockCost());
  ViewUtil::SetWords(txtFloorCost, price);
  ViewUtil::SetWords(txtCost, price);
  // The skip button and the complete button exclude each other; readiness picks one.
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnAD), !info->ReadyToUnlock());
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnBuild), info->ReadyToUnlock());
  // Writes the time at once, so the label does not show an old value until the house's next timer
  // action.
  if (state == UnlockState::WaitLock) RefreshWaitTime(info->GetUnlockLeft());
  ShowPlot();
  if (state == UnlockState::Lock) {
    const bool affordable = info->CheckCanUnlock();
    ViewUtil::SetActive(tipGO, affordable);
    ViewUtil::SetActive(unableGO, !affordable);
  } else {
    ViewUtil::SetActive(tipGO, false);
  }
}

// Redraws only what depends on affordability, and only while the house is for sale; the marker on
// the button and the tip are opposites.
void BuildUI::Refresh() {
  if (!info || info->GetState() != UnlockState::Lock) return;
  const bool affordable = info->CheckCanUnlock();
  ViewUtil::SetActive(unableGO, !affordable);
  ViewUtil::SetActive(tipGO, affordable);
}

void BuildUI::Click() {
  if (!info || info->GetState() != UnlockState::Lock) return;
  const GuideMgr& guide = GuideMgr::Instance();
  // Outside the tutorial a second tap shuts the page. During the tutorial it does not, so the page
  // the player is being led to stays open.
  if (!guide.IsGuide() && ViewUtil::IsActive(lockGO)) {
    DiableLockUI();
    return;
  }
  if (Guiding(GuideType::StartGuide)) Send::SendMsg(SendType::NextGuide, Send::Empty());
  if (!lockGO) return;
  Transform& t = lockGO->GetTransform();
  // Stops a tween still running on the page, so two do not drive its scale at once.
  Tweens::Kill(&t);
  lockGO->SetActive(true);
  t.SetLocalScale(Vec3::Zero());
  // Grows from 0 to 1.2 in 0.1 s and settles at 1.0 in another 0.1 s, 0.2 s in all.
  Tweens::Scale(t, kPopScale, kPopUp).OnComplete([&t] { Tweens::Scale(t, 1.0f, kPopUp); });
}

void BuildUI::DiableLockUI() {
  if (!info || info->GetState() != UnlockState::Lock || !lockGO) return;
  Transform& t = lockGO->GetTransform();
  Tweens::Kill(&t);
  if (!lockGO->ActiveSelf()) return;  // already shut: nothing to animate
  GameObject* page = lockGO;
  // The page stays active while it shrinks and is switched off at the end. The callback captures
  // the page itself, so it does not depend on this object or on lockGO.
  Tweens::Scale(t, 0.0f, kShrink).OnComplete([page] { page->SetActive(false); });
}

void BuildUI::TryUnlock() {
  if (!info || info->GetState() != UnlockState::Lock || !info->CheckCanUnlock()) return;
  if (Guiding(GuideType::ClickHouseUnlock)) Send::SendMsg(SendType::NextGuide, Send::Empty());
  // Comes before the redraw below, which reads the new state from the house.
  info->SetToWait();
  // A house sends no purchase message until it is built: its purchase sound is played here.
  if (SoundMgr::HasInstance()) {
    SoundMgr::Instance().Play(SoundMgr::Effect::Purchase);
    SoundMgr::Instance().Buzz(SoundMgr::Effect::Purchase);
  }
  if (lockGO) {
    // Shuts the page without animation. A stopped tween may leave the scale partway, so it is set
    // back to one.
    Tweens::Kill(&lockGO->GetTransform());
    lockGO->SetActive(false);
    lockGO->GetTransform().SetLocalScale(Vec3::One());
  }
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnAD), !info->ReadyToUnlock());
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnBuild), info->ReadyToUnlock());
  ViewUtil::SetActive(tipGO, false);
  ViewUtil::SetActive(waitGO, true);
  ShowPlot();
}

void BuildUI::ShowPlot() {
  if (!info) return;
  // Once bought, the price (or "Free") means nothing any more: the site says
  // that the house is on its way, the wait page how long it takes.
  const bool forSale = info->GetState() == UnlockState::Lock;
  ViewUtil::SetActive(signGO, forSale);
  ViewUtil::SetActive(ViewUtil::ObjectOf(txtFloorCost), forSale);
  // Sign and site each belong to one state, so an unlocked house shows neither.
  ViewUtil::SetActive(siteGO, info->GetState() == UnlockState::WaitLock);
  const bool ready = info->ReadyToUnlock();
  ViewUtil::SetWords(txtWaitTitle, std::string(ready ? kReadyTitle : kBuildingTitle));
  // At time up the title says it; a "00:00" beside the complete button only repeats it.
  ViewUtil::SetActive(ViewUtil::ObjectOf(txtTime), !ready);
}

void BuildUI::OnADClick() {
  if (!info) return;
  if (!AdManager::IsRewardADReady()) {
    OrvMsgTipWindow::ShowNoAdTip();
    return;
  }
  // The tap itself grants nothing; the wait is skipped only from the reward callback.
  AdManager::ShowRewardAD(std::string(kSkipPlacement), [this] { SuccessAD(); });
}

void BuildUI::SuccessAD() {
  // The reward lands a moment after the advertisement: the house it was for
  // may have been completed meanwhile.
  if (info && info->GetState() == UnlockState::WaitLock && !info->ReadyToUnlock()) info->SetToReady();
}

// Acts only on a bought house whose wait is over; the tutorial message goes out before the house
// changes state.
void BuildUI::BuildNext() {
  if (!info || info->GetState() != UnlockState::WaitLock || !info->ReadyToUnlock()) return;
  if (Guiding(GuideType::ClickHouseBuild)) Send::SendMsg(SendType::NextGuide, Send::Empty());
  info->Unlock();
}

// Swaps the buttons without asking the house, but ShowPlot does ask, so the house must already
// report ready when this action fires or the title stays at "Building...".
void BuildUI::ReadyBuild() {
  RefreshWaitTime(0.0f);
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnAD), false);
  ViewUtil::SetActive(ViewUtil::ObjectOf(btnBuild), true);
  ShowPlot();
}

// Rounding up turns 4.2 into 5 and 0.3 into 1; only 0 stays 0.
void BuildUI::RefreshWaitTime(float seconds) {
  // Counted up to the whole second, so "00:00" only ever shows with the house ready.
  ViewUtil::SetText(txtTime, ToolMgr::GetTimeDesc(std::ceil(seconds), true));
}

GameObject* BuildUI::GetBtnUnlock() const { return ViewUtil::ObjectOf(btnUnlock); }
GameObject* BuildUI::GetBtnBuild() const { return ViewUtil::ObjectOf(btnBuild); }

// With no house bound this also falls back to the timer's object.
GameObject* BuildUI::GetGuideTarget() const {
  return info && info->ReadyToUnlock() ? GetBtnBuild() : ViewUtil::ObjectOf(txtTime);
}

// May be called twice: listening_ guards the controls and a null info the house. The house is
// released before info is nulled, because UnbindHouse works through info.
void BuildUI::Clear() {
  if (listening_) {
    if (clickTrigger) clickTrigger->clickAction.Remove(this, &BuildUI::Click);
    if (btnUnlock) btnUnlock->RemoveListener(this, &BuildUI::TryUnlock);
    if (btnAD) btnAD->RemoveListener(this, &BuildUI::OnADClick);
    if (btnBuild) btnBuild->RemoveListener(this, &BuildUI::BuildNext);
    listening_ = false;
  }
  UnbindHouse();
  info = nullptr;
}

}  // namespace reaper
