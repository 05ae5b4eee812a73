#include "game/model/UpgradeMgr.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/RefWorld.h"
#include "game/model/GraveInfo.h"
#include "game/model/WorldMgr.h"

namespace reaper {

namespace {
// Every price up to and including MaxLv is read from a grave slot of the row
// of ten: Hire reaches slot 2 x MaxLv - 1, Speed and Capacity slot MaxLv / 3.
int HighestMaxLv(UpgradeType type) { return type == UpgradeType::Hire ? 5 : 29; }
}  // namespace

void UpgradeMgr::InitDic() {
  infoDic.clear();
  for (const RefUpgrade& record : RefUpgrade::cacheMap) {
    if (record.MaxLv > HighestMaxLv(record.UpgradeType))
      Log::Error("UpgradeMgr: upgrade " + std::to_string(record.Index) + " has MaxLv " + std::to_string(record.MaxLv) +
                 ", above " + std::to_string(HighestMaxLv(record.UpgradeType)) +
                 " its prices can reach; the levels past that stay out of reach");
  }
  for (const RefWorld& world : RefWorld::cacheMap) {
    InfoList list;
    for (const RefUpgrade& record : RefUpgrade::cacheMap)
      list.push_back(std::make_unique<UpgradeInfo>(world.Index, record));
    infoDic[world.Index] = std::move(list);
  }
}

const UpgradeMgr::InfoList& UpgradeMgr::GetCurList() const {
  static const InfoList kNone;
  auto it = infoDic.find(WorldMgr::Instance().GetCurWorldID());
  return it == infoDic.end() ? kNone : it->second;
}

float UpgradeMgr::GetValue(UpgradeType type) const {
  for (const auto& info : GetCurList())
    if (info->refUpgrade.UpgradeType == type) return info->GetValue();
  return 0.0f;
}

bool UpgradeMgr::CheckCanUpgrade() const {
  for (const auto& info : GetCurList())
    if (info->CheckCanUpgrade()) return true;
  return false;
}

}  // namespace reaper
