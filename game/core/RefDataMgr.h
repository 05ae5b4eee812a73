#pragma once

#include <string>

#include "game/core/BaseRefDataMgr.h"

namespace reaper {

// The game's table manager.
class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
 public:
  // Reads the tables the game uses (world, units, product, upgrade, house,
  // tipgift, language), in that order, before any manager starts. A bad cell or
  // row is logged and skipped; a table left below what the game needs
  // (missing, cut short, filled with junk) is not: the return value names the
  // first such table file and its missing or bad row, and is empty when every
  // table is usable. Playing on such a table could lower or waste progress.
  std::string InitBasic();
  // The check InitBasic ends with, over the tables as they are loaded now.
  static std::string FirstDamagedTable();
};

}  // namespace reaper
