#pragma once

#include <cstdint>
#include <memory>

#include "game/core/RefWorld.h"
#include "game/model/GraveInfo.h"
#include "game/model/HouseInfo.h"

namespace reaper {

class IGraveGhost;

// One world: its table record, its grave row and its house row.
class WorldInfo {
 public:
  explicit WorldInfo(const RefWorld& record);
  WorldInfo(const WorldInfo&) = delete;
  WorldInfo& operator=(const WorldInfo&) = delete;

  void InitInfo();
  void Update();

  void UnlockGraveSuccess(int index) { graveInfo->UnlockGraveSuccess(index); }
  double RefreshIncome() const { return graveInfo->RefreshIncome(); }
  int GetLeastGraveIndex() const { return graveInfo->GetLeastGraveIndex(); }
  int GetMostGraveIndex() const { return graveInfo->GetMostGraveIndex(); }
  void AddGraveWait(int index, IGraveGhost* ghost) { graveInfo->AddGraveWait(index, ghost); }
  double GetUnlockCostByIndex(int index) const { return graveInfo->GetUnlockCostByIndex(index); }
  double GetUpgradeCost(int index, int level) const { return graveInfo->GetUpgradeCost(index, level); }
  void AddOffsetCount(int index, int count) { graveInfo->AddOffsetCount(index, count); }
  int GetUnlockHouseCount() const { return houseInfo->GetUnlockHouseCount(); }
  void MinusOfflineTime(std::int64_t seconds) { houseInfo->MinusOfflineTime(seconds); }

  // A copy of the record, so the world never points into a table that is reloaded.
  const RefWorld refWorld;
  std::unique_ptr<GraveInfo> graveInfo;
  std::unique_ptr<HouseInfo> houseInfo;
};

}  // namespace reaper
