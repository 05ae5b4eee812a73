#include "game/model/HouseInfo.h"

#include <string>

#include "engine/base/Log.h"

namespace reaper {

HouseInfo::HouseInfo(int worldIndex_) : worldIndex(worldIndex_) { InitList(); }

void HouseInfo::InitList() {
  infoList.reserve(MAX_HOUSE);
  for (int i = 0; i < MAX_HOUSE; ++i) infoList.push_back(std::make_unique<HouseItemInfo>(worldIndex, i));
  MakeConsistent();
}

void HouseInfo::MakeConsistent() {
  // Houses are bought strictly in order and the next one only once the one
  // before is complete, so only the last bought house can still be building.
  // A row that says otherwise was damaged: every house before the last
  // bought one counts as complete; that house keeps its state and build
  // time. Nothing bought is taken back.
  int last = -1;
  for (int i = 0; i < MAX_HOUSE; ++i)
    if (infoList[i]->GetState() != UnlockState::Lock) last = i;
  std::string saved;
  bool consistent = true;
  for (int i = 0; i < MAX_HOUSE; ++i) {
    const UnlockState state = infoList[i]->GetState();
    saved += state == UnlockState::Unlock ? 'U' : state == UnlockState::WaitLock ? 'W' : 'L';
    consistent = consistent && (i >= last || state == UnlockState::Unlock);
  }
  if (consistent) return;
  Log::Warning("HouseInfo: the saved house row of world " + std::to_string(worldIndex) + " (" + saved +
               "; U complete, W bought and building, L not bought) breaks the buying order; houses 0 to " +
               std::to_string(last - 1) + " count as complete");
  for (int i = 0; i < last; ++i)
    if (infoList[i]->GetState() != UnlockState::Unlock) infoList[i]->SetState(UnlockState::Unlock);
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
