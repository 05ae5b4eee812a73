/*
 * Fills a house record from its row and looks up build times in the loaded map.
 */
#include "game/core/RefHouse.h"

#include "engine/base/Log.h"

namespace reaper {

bool RefHouse::LoadByLine(const TableRow& row, std::int32_t lineNumber, std::string& failure) {
  // Must come first: the getters read through the row it stores.
  RefBase::LoadByLine(row, lineNumber, failure);
  Index = GetInt("Index");
  UnlockTime = GetFloat("UnlockTime");
  return true;
}

float RefHouse::GetTimeByIndex(std::int32_t index) {
  if (const RefHouse* r = cacheMap.Find(index)) return r->UnlockTime;
  Log::Error("Not found house index:" + std::to_string(index));
  return 0.0f;
}

}  // namespace reaper
