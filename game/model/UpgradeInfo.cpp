/*
 * Holds the level of one upgrade, prices the next one from the current world's graves and carries
 * out the purchase. The constructor loads the level, CheckCanUpgrade tests it against the balance
 * and the maximum, and Upgrade pays, stores the new level and then tells the rest of the game.
 */
#include "game/model/UpgradeInfo.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveRequest.h"
#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "game/model/ModelGold.h"
#include "game/model/ModelHooks.h"
#include "game/model/WorldMgr.h"

namespace reaper {

// GetKey reads worldIndex and refUpgrade, so both have to be initialised before the level is
// loaded in the body.
UpgradeInfo::UpgradeInfo(int worldIndex_, const RefUpgrade& record) : worldIndex(worldIndex_), refUpgrade(record) {
  m_level = LocalSave::GetInt(GetKey(LEVEL), 0);
  if (m_level < 0 || m_level > refUpgrade.MaxLv) {
    const int mended = m_level < 0 ? 0 : refUpgrade.MaxLv;
    // Only in memory: a damaged or changed table must not lower saved
    // progress for good. The key is written again when the player buys.
    Log::Error(GetKey(LEVEL) + " holds level " + std::to_string(m_level) + ", outside 0 to " +
               std::to_string(refUpgrade.MaxLv) + "; playing with " + std::to_string(mended) +
               " and leaving the saved level as it is");
    m_level = mended;
  }
}

// World 1, upgrade 2 and LEVEL give "Upgrade_1_2_LEVEL".
std::string UpgradeInfo::GetKey(std::string_view key) const {
  std::string out = "Upgrade_";
  out += std::to_string(worldIndex);
  out += '_';
  out += std::to_string(refUpgrade.Index);
  out += '_';
  out += key;
  return out;
}

// Stores the level without a range check; Upgrade tests the maximum before it calls this.
void UpgradeInfo::SetLevel(int level) {
  m_level = level;
  LocalSave::SetInt(GetKey(LEVEL), level);
}

double UpgradeInfo::CostAt(int level) const {
  const int L = level;
  const WorldMgr& world = WorldMgr::Instance();
  switch (refUpgrade.UpgradeType) {
    case UpgradeType::Hire:
      // Levels 0, 1, 2 and 3 read the unlock prices of slots 0, 1, 3 and 5. Level 0 is separate
      // because 2 * L - 1 would give -1.
      return world.GetUnlockCostByIndex(L == 0 ? 0 : 2 * L - 1);
    case UpgradeType::Speed:
    case UpgradeType::Capacity:
      // Three levels share a slot while the grave level keeps rising: level 7 reads slot 2 at
      // level 8.
      return world.GetUpgradeCost(L / 3, L + 1);
  }
  return 0.0;
}

float UpgradeInfo::GetValue() const { return ValueAt(refUpgrade.UpgradeType, m_level); }

float UpgradeInfo::ValueAt(UpgradeType type, int level) {
  switch (type) {
    case UpgradeType::Hire:
      return static_cast<float>(level);
    case UpgradeType::Speed:
      return static_cast<float>(level) * 0.05f;
    case UpgradeType::Capacity:
      // Capacity starts at 1 on level 0, while the other two types start at 0.
      return static_cast<float>(level + 1);
  }
  return 0.0f;
}

bool UpgradeInfo::CheckCanUpgrade() const { return ModelGold::Balance() >= GetCost() && m_level < refUpgrade.MaxLv; }

void UpgradeInfo::Upgrade(bool isFree) {
  if (CheckMax()) {
    Log::Warning(GetKey(LEVEL) + " is at its highest level already; upgrade ignored (test CheckCanUpgrade first)");
    return;
  }
  // The price depends on m_level, so it is paid before the level rises. A refused payment leaves
  // the level unchanged and sends no message.
  if (!isFree && !ModelGold::Spend(GetCost(), "global upgrade")) return;
  SetLevel(m_level + 1);
  // Sent after the level is stored, so listeners that read it get the new value.
  Send::SendMsg(SendType::UpgradeSuccess, {MsgValue(refUpgrade.UpgradeType)});
  SaveRequest::Now(SaveReason::Level);
  const GuideMgr& guide = GuideMgr::Instance();
  if (refUpgrade.UpgradeType == UpgradeType::Hire && guide.IsGuide() &&
      guide.CurGuideType() == GuideType::UpgradeHire) {
    // The window closes before NextGuide is sent, so the next tutorial step starts without it.
    if (ModelHooks::closeUpgradeWindow) ModelHooks::closeUpgradeWindow();
    Send::SendMsg(SendType::NextGuide, Send::Empty());
  }
}

}  // namespace reaper
