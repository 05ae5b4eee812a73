#pragma once

#include "game/core/BaseRefDataMgr.h"

namespace reaper {

// The game's table manager.
class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
 public:
  // Reads the six tables the game uses (world, units, product, upgrade,
  // house, tipgift), in that order, before any manager starts. A missing or
  // damaged table is logged and leaves its map empty or short.
  void InitBasic();
};

}  // namespace reaper
