#include "game/core/RefDataMgr.h"

#include "game/core/RefHouse.h"
#include "game/core/RefProduct.h"
#include "game/core/RefTipGift.h"
#include "game/core/RefUnits.h"
#include "game/core/RefUpgrade.h"
#include "game/core/RefWorld.h"

namespace reaper {

void RefDataMgr::InitBasic() {
  // A second start-up in the same process (tests) reads the files afresh.
  RefWorld::cacheMap.Clear();
  RefUnits::cacheMap.Clear();
  RefProduct::cacheMap.Clear();
  RefUpgrade::cacheMap.Clear();
  RefHouse::cacheMap.Clear();
  RefTipGift::cacheMap.Clear();
  LoadGeneric(RefWorld::cacheMap);
  LoadGeneric(RefUnits::cacheMap);
  LoadGeneric(RefProduct::cacheMap);
  LoadGeneric(RefUpgrade::cacheMap);
  LoadGeneric(RefHouse::cacheMap);
  LoadGeneric(RefTipGift::cacheMap);
}

}  // namespace reaper
