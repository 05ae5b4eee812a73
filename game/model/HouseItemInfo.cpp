/*
 * Takes one house from purchase through a timed build to releasing people, saving its state and
 * remaining seconds on each change. SetToWait pays and starts the build, Update or
 * MinusOfflineTime runs the time down, and reaching zero only marks the house ready. It stays in
 * WaitLock until Unlock completes it, after which Update releases people instead.
 */
#include "game/model/HouseItemInfo.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/run/Time.h"
#include "game/core/LocalSave.h"
#include "game/core/RefHouse.h"
#include "game/core/SaveRequest.h"
#include "game/core/Send.h"
#include "game/model/ModelAnalytics.h"
#include "game/model/ModelGold.h"
#include "game/model/ModelHooks.h"
#include "game/model/WorldMgr.h"

namespace reaper {

// The key strings are built from worldIndex and curIndex, so those two must stay declared before
// them in the class.
HouseItemInfo::HouseItemInfo(int worldIndex_, int curIndex_)
    : worldIndex(worldIndex_), curIndex(curIndex_), keyState_(GetKey(UNLOCK_STATE)), keyLeft_(GetKey(UNLOCK_LEFT)) {
  // Table rows count from 1, so house 0 reads row 1.
  totalUnlockTime = RefHouse::GetTimeByIndex(curIndex + 1) * 60.0f;
  if (!std::isfinite(totalUnlockTime) || totalUnlockTime < 0.0f) {
    Log::Error("House " + std::to_string(curIndex + 1) + " has no usable build time; it builds at once");
    totalUnlockTime = 0.0f;
  }
  m_state = LocalSave::GetEnum<reaper::UnlockState>(keyState_, "Lock");
  // With nothing saved the full build time is left.
  m_unlockLeft = LocalSave::GetFloat(keyLeft_, totalUnlockTime);
  // A saved time outside the build (a changed table, a damaged value) would
  // never finish or would finish in the past: keep it inside [0, full build],
  // in memory only, so that the right table next time finds the saved time.
  if (!(m_unlockLeft >= 0.0f && m_unlockLeft <= totalUnlockTime)) {
    // A NaN fails the range test above and this comparison too, so it becomes 0 and the build
    // counts as over.
    const float mended = m_unlockLeft > totalUnlockTime ? totalUnlockTime : 0.0f;
    Log::Warning(keyLeft_ + " holds " + std::to_string(m_unlockLeft) + " s, outside the build of " +
                 std::to_string(totalUnlockTime) + " s; using " + std::to_string(mended));
    m_unlockLeft = mended;
  }
  readyToUnlock = m_unlockLeft <= 0.0f;
}

std::string HouseItemInfo::GetKey(std::string_view key) const {
  std::string out = "House_";
  out += std::to_string(worldIndex);
  out += '_';
  out += std::to_string(curIndex);
  out += '_';
  out += key;
  return out;
}

void HouseItemInfo::SetState(reaper::UnlockState state) {
  m_state = state;
  LocalSave::SetEnum(keyState_, state);
}

void HouseItemInfo::SetUnlockLeft(float seconds) {
  m_unlockLeft = seconds;
  LocalSave::SetFloat(keyLeft_, seconds);
}

double HouseItemInfo::GetUnlockCost() const {
  if (curIndex == 0) return 0.0;
  // House 3 costs as much as grave slot 6.
  return WorldMgr::Instance().GetUnlockCostByIndex(2 * curIndex);
}

bool HouseItemInfo::CheckCanUnlock() const { return ModelGold::Balance() >= GetUnlockCost(); }

void HouseItemInfo::SetToWait() {
  if (!ModelGold::Spend(GetUnlockCost(), "house unlock")) return;
  SetState(reaper::UnlockState::WaitLock);
  SaveRequest::Now(SaveReason::Purchase);
  refreshTimeAction.Invoke(m_unlockLeft);
}

// Leaves m_state alone; readyToUnlock is what stops Update from counting on and announcing again.
void HouseItemInfo::SetToReady() {
  SetUnlockLeft(0.0f);
  readyToUnlock = true;
  readyAction.Invoke();
}

void HouseItemInfo::Unlock() {
  SetState(reaper::UnlockState::Unlock);
  Send::SendMsg(SendType::UnlockHouse, {MsgValue(curIndex)});
  SaveRequest::Now(SaveReason::Unlock);
  Send::SendMsg(SendType::TryInterAD, Send::Empty());
  ModelAnalytics::Track("Unlock_house", worldIndex, curIndex + 1);
}

void HouseItemInfo::Update() {
  if (m_state == reaper::UnlockState::Unlock) {
    if (ModelHooks::isPeopleFull && ModelHooks::isPeopleFull()) return;  // the timer waits for room
    createTimer += Time::DeltaTime();
    if (createTimer >= createDuration) {
      createTimer = 0.0f;
      createAction.Invoke();
    }
  } else if (m_state == reaper::UnlockState::WaitLock && !readyToUnlock) {
    // May go below zero in the last frame; SetToReady then puts it back to 0 before the callback
    // below reports it.
    SetUnlockLeft(m_unlockLeft - Time::DeltaTime());
    if (m_unlockLeft <= 0.0f) SetToReady();
    refreshTimeAction.Invoke(m_unlockLeft);
  }
}

// With 90 s left, 30 s away leaves 60, while 120 s away gives -30, which is raised to 0 and
// announced as ready. HouseInfo calls this only for houses still building, so readyAction is not
// repeated for one already ready.
void HouseItemInfo::MinusOfflineTime(std::int64_t seconds) {
  if (seconds <= 0) return;  // nothing passed, or the clock went backwards: the build never grows
  SetUnlockLeft(m_unlockLeft - static_cast<float>(seconds));
  if (m_unlockLeft <= 0.0f) SetUnlockLeft(0.0f);
  readyToUnlock = m_unlockLeft <= 0.0f;
  if (readyToUnlock) readyAction.Invoke();
}

}  // namespace reaper
