#include "game/model/GraveInfo.h"

#include <array>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace reaper {

GraveInfo::GraveInfo(int worldIndex_) : worldIndex(worldIndex_) { InitList(); }

namespace {
char StateLetter(UnlockState state) {
  return state == UnlockState::Unlock ? 'U' : state == UnlockState::WaitLock ? 'W' : 'L';
}
}  // namespace

void GraveInfo::InitList() {
  infoList.reserve(MAX_GRAVE);
  for (int i = 0; i < MAX_GRAVE; ++i) infoList.push_back(std::make_unique<GraveItemInfo>(worldIndex, i));
  MakeConsistent();
}

void GraveInfo::MakeConsistent() {
  // Slots are bought strictly in order, and buying one puts the next on sale
  // in the same save; a row that says otherwise was damaged. Everything up to
  // the highest bought slot counts as bought (nothing reached is taken away,
  // and each keeps its level), the slot after it is for sale, the rest locked.
  int last = -1;
  for (int i = 0; i < MAX_GRAVE; ++i)
    if (infoList[i]->GetUnlockState() == UnlockState::Unlock) last = i;
  const auto wanted = [last](int i) {
    return i <= last ? UnlockState::Unlock : i == last + 1 ? UnlockState::WaitLock : UnlockState::Lock;
  };
  std::string saved;
  bool consistent = true;
  for (int i = 0; i < MAX_GRAVE; ++i) {
    saved += StateLetter(infoList[i]->GetUnlockState());
    consistent = consistent && infoList[i]->GetUnlockState() == wanted(i);
  }
  if (consistent) return;
  std::string line = "GraveInfo: the saved grave row of world " + std::to_string(worldIndex) + " (" + saved +
                     "; U bought, W for sale, L locked) breaks the buying order; ";
  line += last < 0 ? std::string("no slot is bought") : "slots 0 to " + std::to_string(last) + " count as bought";
  line += last < MAX_GRAVE - 1 ? ", slot " + std::to_string(last + 1) + " is for sale" : std::string();
  Log::Warning(line);
  for (int i = 0; i < MAX_GRAVE; ++i) {
    GraveItemInfo& slot = *infoList[i];
    if (slot.GetUnlockState() == wanted(i)) continue;
    slot.SetUnlockState(wanted(i));
    slot.RefreshData();
  }
}

void GraveInfo::Update() {
  for (auto& info : infoList) info->Update();
}

int GraveInfo::GetNextUnlock() const {
  for (const auto& info : infoList)
    if (info->GetUnlockState() == UnlockState::WaitLock) return info->curIndex;
  return -1;
}

void GraveInfo::UnlockGraveSuccess(int index) {
  if (index > MAX_GRAVE - 2) return;  // the last slot was bought: nothing follows
  if (index < 0) {
    Log::Error("GraveInfo: UnlockGraveSuccess for slot " + std::to_string(index) + " of world " +
               std::to_string(worldIndex) + "; ignored");
    return;
  }
  // In play the next slot is always locked here; one already bought (a
  // damaged store) keeps its state rather than going back on sale.
  if (infoList[index + 1]->GetUnlockState() == UnlockState::Lock) infoList[index + 1]->SetToWait();
  createGrave.Invoke(index);
}

double GraveInfo::RefreshIncome() const {
  double sum = 0.0;
  for (const auto& info : infoList)
    if (info->GetUnlockState() == UnlockState::Unlock) sum += info->gain / static_cast<double>(info->productTime);
  return sum;
}

int GraveInfo::GetUnlockCount() const {
  int n = 0;
  for (const auto& info : infoList) n += info->GetUnlockState() == UnlockState::Unlock;
  return n;
}

int GraveInfo::GetLeastGraveIndex() const { return PickSlot(false); }
int GraveInfo::GetMostGraveIndex() const { return PickSlot(true); }

int GraveInfo::PickSlot(bool most) const {
  // The working slots in row order. In play they are always the first n
  // slots; walking the states instead of taking the first n keeps a damaged
  // store (a bought slot after one for sale) from sending a ghost to a slot
  // that does not work, and gives the same choices and draws otherwise.
  std::array<int, MAX_GRAVE> working{};
  int n = 0;
  for (int i = 0; i < MAX_GRAVE; ++i)
    if (infoList[i]->GetUnlockState() == UnlockState::Unlock) working[n++] = i;
  if (n <= 0) return -1;
  if (n == 1) return working[0];
  // Fixed storage: this runs once per delivered ghost and per bat move.
  std::array<int, MAX_GRAVE> candidates{};
  int count = 1;
  candidates[0] = working[0];
  int best = infoList[working[0]]->GetWaitCount();
  for (int k = 1; k < n; ++k) {
    const int i = working[k];
    const int c = infoList[i]->GetWaitCount();
    if (most ? c > best : c < best) {
      best = c;
      count = 0;
      candidates[count++] = i;
    } else if (c == best) {
      candidates[count++] = i;
    }
  }
  if (count == 1) return candidates[0];
  return candidates[Random::Global().Range(0, count)];
}

GraveItemInfo* GraveInfo::At(int index) const {
  if (index < 0 || index >= static_cast<int>(infoList.size())) return nullptr;
  return infoList[index].get();
}

GraveItemInfo* GraveInfo::Checked(int index, const char* what) const {
  GraveItemInfo* info = At(index);
  if (!info)
    Log::Error(std::string("GraveInfo: ") + what + " for slot " + std::to_string(index) + " of world " +
               std::to_string(worldIndex) + ", which has slots 0 to 9; ignored");
  return info;
}

void GraveInfo::AddGraveWait(int index, IGraveGhost* ghost) {
  if (GraveItemInfo* info = Checked(index, "AddGraveWait")) info->AddWait(ghost);
}

double GraveInfo::GetUnlockCostByIndex(int index) const {
  const GraveItemInfo* info = Checked(index, "GetUnlockCostByIndex");
  return info ? info->GetUnlockCost() : std::numeric_limits<double>::max();
}

double GraveInfo::GetUpgradeCost(int index, int level) const {
  const GraveItemInfo* info = Checked(index, "GetUpgradeCost");
  return info ? info->GetUpgradeCost(level) : std::numeric_limits<double>::max();
}

void GraveInfo::AddOffsetCount(int index, int count) {
  if (GraveItemInfo* info = Checked(index, "AddOffsetCount")) info->AddOffsetCount(count);
}

void GraveInfo::ClearQueues() {
  for (auto& slot : infoList) {
    slot->waitList.clear();
    slot->offsetCount = 0;
    slot->canCountEnter = false;
    slot->enterTimer = 0.0f;
  }
}

}  // namespace reaper
