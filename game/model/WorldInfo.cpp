/*
 * Builds both rows from the record's index during construction, then ticks the graves before the
 * houses on each update.
 */
#include "game/model/WorldInfo.h"

namespace reaper {

WorldInfo::WorldInfo(const RefWorld& record) : refWorld(record) { InitInfo(); }

void WorldInfo::InitInfo() {
  graveInfo = std::make_unique<GraveInfo>(refWorld.Index);
  houseInfo = std::make_unique<HouseInfo>(refWorld.Index);
}

void WorldInfo::Update() {
  graveInfo->Update();
  houseInfo->Update();
}

}  // namespace reaper
