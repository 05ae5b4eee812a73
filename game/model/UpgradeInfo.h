#pragma once

#include <string>
#include <string_view>

#include "game/core/RefUpgrade.h"
#include "game/model/UpgradeType.h"

namespace reaper {

// One world-wide upgrade of one world. Prices are borrowed from the current
// world's grave prices, so upgrades and graves stay on one scale.
class UpgradeInfo {
 public:
  static constexpr std::string_view LEVEL = "LEVEL";

  UpgradeInfo(int worldIndex, const RefUpgrade& record);
  UpgradeInfo(const UpgradeInfo&) = delete;
  UpgradeInfo& operator=(const UpgradeInfo&) = delete;

  // "Upgrade_{world}_{upgrade Index}_{key}".
  std::string GetKey(std::string_view key) const;

  int GetLevel() const { return m_level; }
  void SetLevel(int level);

  // The price of the level-up from the current level.
  double GetCost() const { return CostAt(m_level); }
  // The price of the level-up from `level` (one formula for one and many levels).
  double CostAt(int level) const;
  // Hire: L reapers; Speed: L x 0.05 added to the speed factor; Capacity: L + 1 ghosts.
  float GetValue() const;
  // The same at any level, for showing what the next level gives.
  static float ValueAt(UpgradeType type, int level);
  bool CheckCanUpgrade() const;
  bool CheckMax() const { return m_level >= refUpgrade.MaxLv; }
  void Upgrade(bool isFree);

  const int worldIndex;
  const RefUpgrade refUpgrade;  // a copy of the table record

 private:
  int m_level = 0;
};

}  // namespace reaper
