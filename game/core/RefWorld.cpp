/*
 * Fills a world record from its row; the base call must precede the column reads.
 */
#include "game/core/RefWorld.h"

#include "engine/base/Log.h"

namespace reaper {

bool RefWorld::LoadByLine(const TableRow& row, std::int32_t lineNumber, std::string& failure) {
  RefBase::LoadByLine(row, lineNumber, failure);
  Index = GetInt("Index");
  Name = GetString("Name");
  return true;
}

}  // namespace reaper
