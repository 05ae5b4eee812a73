#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "game/model/UnlockState.h"

namespace reaper {

class IGraveGhost;

// One grave slot of a world: its lifecycle, level (1 to 25), star steps and
// prestige, what a ghost pays on entering (gain), what it costs, and the queue
// of ghosts with the production timer that lets the head in every 2 s.
// Owns no scene object; views add handlers to its callbacks.
class GraveItemInfo {
 public:
  static constexpr float BASE_SPEED = 0.55f;  // speed when the production table has no row
  static constexpr int BASE_DATA_MUL = 4;
  static constexpr int BASE_GAIN = 10;
  static constexpr int BASE_LEVEL_GAIN = 7;
  static constexpr int STEP_MUL = 5;
  static constexpr int LAST_STEP_Level = 15;  // from here one step spans ten levels
  static constexpr int MAX_LEVEL = 25;
  static constexpr int DISTANCE = 2;
  static constexpr int INCOME_BOOST_MUL = 3;
  static constexpr int INCOME_NORMAL_MUL = 1;
  static constexpr int NEW_BALANCE_MUL = 3;

  static constexpr std::string_view UNLOCK_STATE = "UNLOCK_STATE";
  static constexpr std::string_view LEVEL = "LEVEL";
  static constexpr std::string_view RESET_LEVEL = "RESET_LEVEL";

  // Reads the saved state; slot 0 of every world is always at least for sale.
  GraveItemInfo(int worldIndex, int curIndex);
  GraveItemInfo(const GraveItemInfo&) = delete;
  GraveItemInfo& operator=(const GraveItemInfo&) = delete;

  // "Grave_{world}_{slot}_{key}".
  std::string GetKey(std::string_view key) const;

  // Saved properties: each setter writes its key at once.
  reaper::UnlockState GetUnlockState() const { return m_unlockState; }
  void SetUnlockState(reaper::UnlockState state);
  int GetLevel() const { return m_level; }
  void SetLevel(int level);
  int GetPrestigeLv() const { return m_prestigeLv; }
  void SetPrestigeLv(int prestigeLv);

  // Queries.
  double GetGain() const;
  double GetUnlockCost() const;
  // Price of the level-up from `level`; -1 means the current level.
  double GetUpgradeCost(int level = -1) const;
  // 2^lv; lv = 0 means the current PrestigeLv (so 0 is the current multiplier, not 1).
  double GetPrestigeProfit(int lv) const;
  double GetPerSecondIncome() const;
  float GetSpeed() const;
  int GetShowStep() const;
  // Fill of the current star step, 0 to 1.
  float GetStepProgress() const;
  // Ghosts queued plus ghosts assigned and still on their way.
  int GetWaitCount() const { return static_cast<int>(waitList.size()) + offsetCount; }
  bool CheckMax() const { return m_level > MAX_LEVEL - 1; }
  bool CheckCanUpgrade() const;
  bool CheckCanUnlock() const;
  bool CheckCanPrestige() const { return m_level >= MAX_LEVEL && m_prestigeLv < maxPrestige; }
  bool CheckPrestigeMax() const { return m_prestigeLv >= maxPrestige; }

  // Commands.
  void Update();
  void Unlock();
  void Upgrade(bool isFree);
  void UpgradePrestige();
  void SetToWait();
  void RefreshData();
  void RefreshProfit() { RefreshData(); }
  void SetStepLevel() { CurStepLevel = m_level % STEP_MUL + 1; }
  void AddWait(IGraveGhost* ghost);
  void CheckFirst(IGraveGhost* ghost);
  void CheckNext();
  void AddOffsetCount(int count) { offsetCount += count; }

  const int worldIndex;
  const int curIndex;
  const int lineIndex;  // over all worlds: world 1 holds 1 to 10, world 2 holds 11 to 20
  const int maxPrestige;

  // Derived from the saved values by RefreshData.
  int CurStepLevel = 1;
  double gain = 0.0;
  int step = 1;
  double CurPrestigeProfit = 1.0;

  // Seconds a ghost at the head counts before it enters.
  float productTime = 2.0f;
  int baseCost = 10;
  int baseCostMul = 2;

  // The queue, head first; ghosts are not owned. Not saved.
  std::vector<IGraveGhost*> waitList;
  bool canCountEnter = false;
  float enterTimer = 0.0f;  // seconds counted by the production timer
  int offsetCount = 0;

  Event<> unlockAction;
  Event<> upgradeAction;
  Event<bool> stepAddAction;        // false: the view is not drawing for the first time
  Event<float> refreshCountAction;  // enterTimer / productTime, 0 to 1

 private:
  reaper::UnlockState m_unlockState = reaper::UnlockState::Lock;
  int m_level = 1;
  int m_prestigeLv = 0;
};

}  // namespace reaper
