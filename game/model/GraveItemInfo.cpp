/*
 * Computes one grave slot's prices and payout from its saved level and prestige, and runs the
 * queue through which ghosts enter it. Level and prestige changes go through setters that save at
 * once, and RefreshData then rebuilds the derived values before callbacks and messages go out. A
 * ghost joins with AddWait, CheckFirst starts the count once it is the head, and Update lets it in
 * and renumbers the rest. The next count starts only when the new head calls for CheckFirst.
 */
#include "game/model/GraveItemInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/run/Time.h"
#include "game/core/LocalSave.h"
#include "game/core/RefProduct.h"
#include "game/core/SaveRequest.h"
#include "game/core/Send.h"
#include "game/model/ADMgr.h"
#include "game/model/IGraveGhost.h"
#include "game/model/ModelAnalytics.h"
#include "game/model/ModelGold.h"

namespace reaper {

GraveItemInfo::GraveItemInfo(int worldIndex_, int curIndex_)
    : worldIndex(worldIndex_),
      curIndex(curIndex_),
      lineIndex(worldIndex_ * 10 + curIndex_ - 9),
      maxPrestige(curIndex_ + 1) {
  waitList.reserve(16);  // a queue rarely grows past a few ghosts; keeps AddWait from allocating
  m_unlockState = LocalSave::GetEnum<reaper::UnlockState>(GetKey(UNLOCK_STATE), "Lock");
  m_level = LocalSave::GetInt(GetKey(LEVEL), 1);
  m_prestigeLv = LocalSave::GetInt(GetKey(RESET_LEVEL), 0);
  // The log text is built before the setter runs, so it reports the damaged value; the setter then
  // writes the clamped one back to the save.
  if (m_level < 1 || m_level > MAX_LEVEL) {
    Log::Error("Grave " + GetKey(LEVEL) + " holds level " + std::to_string(m_level) + ", outside 1 to 25; clamped");
    SetLevel(std::clamp(m_level, 1, MAX_LEVEL));
  }
  if (m_prestigeLv < 0 || m_prestigeLv > maxPrestige) {
    Log::Error("Grave " + GetKey(RESET_LEVEL) + " holds prestige " + std::to_string(m_prestigeLv) + ", outside 0 to " +
               std::to_string(maxPrestige) + "; clamped");
    SetPrestigeLv(std::clamp(m_prestigeLv, 0, maxPrestige));
  }
  if (curIndex == 0 && m_unlockState == reaper::UnlockState::Lock) SetUnlockState(reaper::UnlockState::WaitLock);
  RefreshData();
}

std::string GraveItemInfo::GetKey(std::string_view key) const {
  std::string out = "Grave_";
  out += std::to_string(worldIndex);
  out += '_';
  out += std::to_string(curIndex);
  out += '_';
  out += key;
  return out;
}

void GraveItemInfo::SetUnlockState(reaper::UnlockState state) {
  m_unlockState = state;
  LocalSave::SetEnum(GetKey(UNLOCK_STATE), state);
}

void GraveItemInfo::SetLevel(int level) {
  m_level = level;
  LocalSave::SetInt(GetKey(LEVEL), level);
}

void GraveItemInfo::SetPrestigeLv(int prestigeLv) {
  m_prestigeLv = prestigeLv;
  LocalSave::SetInt(GetKey(RESET_LEVEL), prestigeLv);
}

double GraveItemInfo::GetGain() const {
  if (m_level <= 0) return 0.0;
  // The level bracket is single precision, as the balance was tuned with it.
  const float bracket = static_cast<float>(BASE_GAIN + BASE_LEVEL_GAIN * (m_level - 1));
  return std::pow(10.0, lineIndex - 1) * static_cast<double>(bracket) * BASE_DATA_MUL * CurPrestigeProfit;
}

double GraveItemInfo::GetUnlockCost() const {
  if (lineIndex <= 1) return 0.0;  // only the first slot of world 1 is free
  // Slot 1 of world 1 has lineIndex 2: 1000 x 2 x 4 = 8000 gold.
  return std::pow(10.0, lineIndex + 1) * baseCostMul * (3 * curIndex + 1);
}

// The price grows linearly with the level and ignores prestige: slot 0 of world 1 asks 10 x 4 x 1
// x 3 = 120 at level 1 and 240 at level 2.
double GraveItemInfo::GetUpgradeCost(int level) const {
  const int from = level == -1 ? m_level : level;
  return std::pow(10.0, lineIndex) * BASE_DATA_MUL * (curIndex + 1) * 3.0 * from;
}

double GraveItemInfo::GetPrestigeProfit(int lv) const { return std::pow(2.0, lv == 0 ? m_prestigeLv : lv); }

double GraveItemInfo::GetPerSecondIncome() const { return gain / static_cast<double>(productTime); }

float GraveItemInfo::GetSpeed() const {
  if (m_level >= 1) {
    if (const RefProduct* row = RefProduct::cacheMap.Find(m_level)) return row->Speed;
  }
  return BASE_SPEED;
}

// Integer division sets the bounds: levels 1 to 4 give step 1, 5 to 9 give 2, 10 to 14 give 3, 15
// to 24 give 4, and 25 gives 5.
int GraveItemInfo::GetShowStep() const {
  if (m_level <= LAST_STEP_Level) return m_level / STEP_MUL + 1;
  return (m_level - LAST_STEP_Level) / 10 + 4;
}

// Up to level 15 this depends on CurStepLevel, which SetStepLevel must have refreshed: level 7 has
// CurStepLevel 3 and fills 2/5 = 0.4. Level 20 fills 5/10 = 0.5.
float GraveItemInfo::GetStepProgress() const {
  if (m_level > LAST_STEP_Level) return static_cast<float>(m_level - LAST_STEP_Level) / 10.0f;
  return static_cast<float>(CurStepLevel - 1) / static_cast<float>(STEP_MUL);
}

bool GraveItemInfo::CheckCanUpgrade() const {
  return m_unlockState == reaper::UnlockState::Unlock && m_level <= MAX_LEVEL - 1 &&
         ModelGold::Balance() >= GetUpgradeCost(-1);
}

bool GraveItemInfo::CheckCanUnlock() const { return ModelGold::Balance() >= GetUnlockCost(); }

void GraveItemInfo::RefreshData() {
  // Must come before GetGain, which multiplies by it; otherwise gain would keep the old prestige
  // multiplier.
  CurPrestigeProfit = GetPrestigeProfit(0);
  (void)GetSpeed();  // the table is consulted, but productTime stays 2 s at every level
  SetStepLevel();
  step = GetShowStep();
  gain = GetGain();
}

void GraveItemInfo::SetToWait() { SetUnlockState(reaper::UnlockState::WaitLock); }

void GraveItemInfo::Update() {
  if (!canCountEnter) return;
  // With the bat in use the timer runs twice as fast, so the 2 s count takes 1 s.
  const float mul = ADMgr::Instance().batInUse() ? 2.0f : 1.0f;
  enterTimer += Time::DeltaTime() * mul;
  if (enterTimer >= productTime) {
    enterTimer = 0.0f;
    // Stops the count before the head leaves, so the next ghost starts from zero and only after
    // its own CheckFirst.
    canCountEnter = false;
    if (waitList.empty()) return;
    IGraveGhost* head = waitList.front();
    waitList.erase(waitList.begin());  // taken out first, so the ghost sees the queue without itself
    head->SwitchToMoveEnter();
    CheckNext();
  }
  refreshCountAction.Invoke(enterTimer / productTime);
}

void GraveItemInfo::Unlock() {
  // Without enough gold nothing changes; the state is saved and the data refreshed before anyone
  // is told.
  if (!ModelGold::Spend(GetUnlockCost(), "grave unlock")) return;
  SetUnlockState(reaper::UnlockState::Unlock);
  RefreshData();
  Send::SendMsg(SendType::UnlockGrave, {MsgValue(curIndex)});
  SaveRequest::Now(SaveReason::Unlock);
  unlockAction.Invoke();
  Send::SendMsg(SendType::TryInterAD, Send::Empty());
  ModelAnalytics::Track("Unlock_grave", worldIndex, curIndex + 1);
}

void GraveItemInfo::Upgrade(bool isFree) {
  if (m_level >= MAX_LEVEL) {
    Log::Warning("Grave " + GetKey(LEVEL) +
                 " is at the top level already; upgrade ignored (test CheckCanUpgrade first)");
    return;
  }
  if (!isFree && !ModelGold::Spend(GetUpgradeCost(-1), "grave upgrade")) return;
  // Kept because RefreshData overwrites step; going from level 4 to 5 raises it from 1 to 2 and
  // fires stepAddAction, while 5 to 6 does not.
  const int oldStep = step;
  SetLevel(m_level + 1);
  RefreshData();
  upgradeAction.Invoke();
  if (step > oldStep) stepAddAction.Invoke(false);
  Send::SendMsg(SendType::UpgradeGrave, Send::Empty());
  SaveRequest::Now(SaveReason::Level);
  Send::SendMsg(SendType::ShowRate, {MsgValue(lineIndex), MsgValue(m_level)});
}

void GraveItemInfo::UpgradePrestige() {
  SetPrestigeLv(m_prestigeLv + 1);
  SetLevel(1);
  RefreshData();
  stepAddAction.Invoke(false);
  upgradeAction.Invoke();
  Send::SendMsg(SendType::UprgadePrestige, Send::Empty());
  SaveRequest::Now(SaveReason::Prestige);
}

void GraveItemInfo::AddWait(IGraveGhost* ghost) {
  if (!ghost) {
    Log::Error("Grave " + GetKey("queue") + ": AddWait without a ghost; ignored");
    return;
  }
  // A ghost already queued is skipped, or offsetCount would drop twice for one arrival.
  if (std::find(waitList.begin(), waitList.end(), ghost) != waitList.end()) return;
  waitList.push_back(ghost);
  // The ghost moves from on its way to queued, so GetWaitCount stays the same for one counted
  // earlier through AddOffsetCount.
  offsetCount -= 1;
  ghost->WaitRefresh(static_cast<int>(waitList.size()) - 1);
}

// Only the head can start the timer. enterTimer is not reset here, so a repeated call carries on
// the running count.
void GraveItemInfo::CheckFirst(IGraveGhost* ghost) {
  if (waitList.empty() || waitList.front() != ghost) return;
  canCountEnter = true;
  refreshCountAction.Invoke(enterTimer / productTime);
  ghost->SwitchToEnterCount();
  // The ghost carries the gain of this moment; a later upgrade does not reach it unless CheckFirst
  // runs for it again.
  ghost->gain = gain;
}

void GraveItemInfo::CheckNext() {
  // Indexing, not iterators: a ghost's WaitRefresh must not invalidate the walk.
  for (std::size_t i = 0; i < waitList.size(); ++i) waitList[i]->WaitRefresh(static_cast<int>(i));
}

}  // namespace reaper
