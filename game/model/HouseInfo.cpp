/*
 * Creates one world's five houses and passes frame updates and time away on to them; prices,
 * timers and saving stay in each HouseItemInfo.
 */
#include "game/model/HouseInfo.h"

namespace reaper {

HouseInfo::HouseInfo(int worldIndex_) : worldIndex(worldIndex_) { InitList(); }

void HouseInfo::InitList() {
  infoList.reserve(MAX_HOUSE);
  for (int i = 0; i < MAX_HOUSE; ++i) infoList.push_back(std::make_unique<HouseItemInfo>(worldIndex, i));
}

void HouseInfo::Update() {
  for (auto& info : infoList) info->Update();
}

HouseItemInfo* HouseInfo::GetNextInfo() const {
  for (const auto& info : infoList)
    if (info->GetState() != UnlockState::Unlock) return info.get();
  return nullptr;
}

int HouseInfo::GetUnlockHouseCount() const {
  int n = 0;
  for (const auto& info : infoList) n += info->GetState() == UnlockState::Unlock;
  return n;
}

void HouseInfo::MinusOfflineTime(std::int64_t seconds) {
  // A house already at 0 is skipped, as HouseItemInfo::MinusOfflineTime would invoke its
  // readyAction again.
  for (auto& info : infoList)
    if (info->GetState() == UnlockState::WaitLock && !info->ReadyToUnlock()) info->MinusOfflineTime(seconds);
}

}  // namespace reaper
