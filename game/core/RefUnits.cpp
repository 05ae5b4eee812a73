/*
 * Loads number suffix records and finds them by UnitsID.
 */
#include "game/core/RefUnits.h"

#include "engine/base/Log.h"

namespace reaper {

bool RefUnits::LoadByLine(const TableRow& row, std::int32_t lineNumber, std::string& failure) {
  RefBase::LoadByLine(row, lineNumber, failure);
  UnitsID = GetInt("UnitsID");
  Part = GetString("Part");
  return true;
}

// The result is borrowed from cacheMap, so it must not be kept across a Clear or a replacing Set.
const RefUnits* RefUnits::GetRef(std::int32_t key) {
  if (const RefUnits* r = cacheMap.Find(key)) return r;
  Log::Error("error RefUnits key:" + std::to_string(key));
  return nullptr;
}

}  // namespace reaper
