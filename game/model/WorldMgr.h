#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"
#include "game/model/WorldInfo.h"

namespace reaper {

// The registry of worlds and the economy's entry point: builds every world of
// the table (each reads its saved state), ticks the current one, keeps its
// income per second and routes the grave and offline messages to it.
class WorldMgr : public Singleton<WorldMgr> {
 public:
  static constexpr std::string_view CUR_WORLD_ID = "CUR_WORLD_ID";

  // Start-up step 18, after the tables are loaded.
  void Init();
  void Clear() { ClearMsg(); }
  void InitMsg();
  void ClearMsg();
  // Ticks only the current world's graves and houses.
  void Update();

  void RefreshIncome();
  int GetUnlockHouseCount() const;
  int GetLeastGraveIndex() const;
  int GetMostGraveIndex() const;
  double GetUnlockCostByIndex(int index) const;
  double GetUpgradeCost(int index, int level) const;

  int GetCurWorldID() const { return m_curWorldID; }
  void SetCurWorldID(int id);
  // The current world; nullptr only when the world table is empty.
  WorldInfo* CurWorld() const { return curWorld_; }
  const std::map<int, std::unique_ptr<WorldInfo>>& WorldDic() const { return worldDic; }

  // Gold per second of the current world's working graves, without boosts.
  double SecondIncome = 0.0;

  // Bus handlers.
  void UnlockGraveSuccess(MsgArgs args);
  void AddGraveWait(MsgArgs args);
  void UpgradeSuccess(MsgArgs args);
  void AddOffsetCount(MsgArgs args);
  void MinusOfflineTime(MsgArgs args);

 private:
  std::map<int, std::unique_ptr<WorldInfo>> worldDic;
  WorldInfo* curWorld_ = nullptr;
  int m_curWorldID = 1;
};

}  // namespace reaper
