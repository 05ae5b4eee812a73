#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/model/UpgradeInfo.h"

namespace reaper {

// One list of global upgrades per world, in upgrade-table order. Only the
// current world's list is read or bought.
class UpgradeMgr : public Singleton<UpgradeMgr> {
 public:
  using InfoList = std::vector<std::unique_ptr<UpgradeInfo>>;

  // Start-up step 13.
  void Init() { InitDic(); }
  void InitDic();
  void Clear() {}
  void InitMsg() {}
  void ClearMsg() {}

  // The list of WorldMgr's current world id (empty when that world has none).
  const InfoList& GetCurList() const;
  // Value of the first upgrade of `type` in the current list; 0 when there is none.
  float GetValue(UpgradeType type) const;
  // Whether any upgrade of the current list can be bought now (HUD hint).
  bool CheckCanUpgrade() const;

  const std::map<int, InfoList>& InfoDic() const { return infoDic; }

 private:
  std::map<int, InfoList> infoDic;
};

}  // namespace reaper
