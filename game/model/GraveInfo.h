#pragma once

#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "game/model/GraveItemInfo.h"

namespace reaper {

class IGraveGhost;

// The ten grave slots of one world, in a fixed order. Slots are bought
// strictly in order, so the unlocked ones are always the first n entries;
// the slot choices below rely on that.
class GraveInfo {
 public:
  static constexpr int MAX_GRAVE = 10;

  explicit GraveInfo(int worldIndex);
  GraveInfo(const GraveInfo&) = delete;
  GraveInfo& operator=(const GraveInfo&) = delete;

  void InitList();
  void Update();

  // Lowest index whose slot is for sale; -1 when none is.
  int GetNextUnlock() const;
  // Slot `index` was bought: the next one goes on sale and createGrave(index) runs.
  void UnlockGraveSuccess(int index);
  // Gold per second of the working slots, without boosts.
  double RefreshIncome() const;
  int GetUnlockCount() const;
  // The slot a newly delivered ghost queues at (fewest waiting, ties drawn at
  // random); -1 when no slot works. Callers must not use -1 as an index.
  int GetLeastGraveIndex() const;
  // The most crowded working slot (where the bat goes); -1 when none works.
  int GetMostGraveIndex() const;

  // Index operations; an index outside 0 to 9 is logged and ignored, and a
  // price asked for it is the largest double: out of reach, never free.
  void AddGraveWait(int index, IGraveGhost* ghost);
  double GetUnlockCostByIndex(int index) const;
  double GetUpgradeCost(int index, int level) const;
  void AddOffsetCount(int index, int count);
  // Empties every queue (its ghosts left with the scene): nothing waits,
  // nothing is on its way, no production timer runs.
  void ClearQueues();

  const std::vector<std::unique_ptr<GraveItemInfo>>& InfoList() const { return infoList; }
  // Slot `index` (0 to 9), or nullptr when there is none.
  GraveItemInfo* At(int index) const;

  const int worldIndex;
  Event<int> createGrave;

 private:
  // Puts a damaged row (a slot bought after one that is not) back in buying order.
  void MakeConsistent();
  int PickSlot(bool most) const;
  GraveItemInfo* Checked(int index, const char* what) const;

  std::vector<std::unique_ptr<GraveItemInfo>> infoList;
};

}  // namespace reaper
