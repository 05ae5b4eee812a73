#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/HouseItemInfo.h"

namespace reaper {

// The five houses of one world, bought strictly in order.
class HouseInfo {
 public:
  static constexpr int MAX_HOUSE = 5;

  explicit HouseInfo(int worldIndex);
  HouseInfo(const HouseInfo&) = delete;
  HouseInfo& operator=(const HouseInfo&) = delete;

  void InitList();
  void Update();
  // The first house not yet completed (the one the build panel works on);
  // nullptr once all five release people.
  HouseItemInfo* GetNextInfo() const;
  int GetUnlockHouseCount() const;
  // Time away, seconds: shortens the build of every house still building.
  void MinusOfflineTime(std::int64_t seconds);

  const std::vector<std::unique_ptr<HouseItemInfo>>& InfoList() const { return infoList; }

  const int worldIndex;

 private:
  // Puts a damaged row (a house bought after one not complete) back in buying order.
  void MakeConsistent();
  std::vector<std::unique_ptr<HouseItemInfo>> infoList;
};

}  // namespace reaper
