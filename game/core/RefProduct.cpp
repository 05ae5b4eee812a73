/*
 * Loads grave level records and finds them by level.
 */
#include "game/core/RefProduct.h"

#include "engine/base/Log.h"

namespace reaper {

bool RefProduct::LoadByLine(const TableRow& row, std::int32_t lineNumber, std::string& failure) {
  RefBase::LoadByLine(row, lineNumber, failure);
  Lv = GetInt("Lv");
  Speed = GetFloat("Speed");
  return true;
}

// Callers must test for nullptr; the pointer stays owned by cacheMap and dies when the map is
// cleared.
const RefProduct* RefProduct::GetRef(std::int32_t key) {
  if (const RefProduct* r = cacheMap.Find(key)) return r;
  Log::Error("error RefProduct key:" + std::to_string(key));
  return nullptr;
}

}  // namespace reaper
