// The table parser and the record loading of every table the start-up reads:
// the first byte picks the table, the rest is its text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "game/core/D2TableMgr.h"
#include "game/core/RefHouse.h"
#include "game/core/RefProduct.h"
#include "game/core/RefTipGift.h"
#include "game/core/RefUnits.h"
#include "game/core/RefUpgrade.h"
#include "game/core/RefWorld.h"

namespace {

template <class T>
void Load(std::string_view text) {
  using namespace reaper;
  // The table's name comes from T itself, so the text is parsed as the table that T's records
  // expect.
  const ParsedTable parsed = D2TableMgr::LoadTableByText(D2TableMgr::ShortName(T::kClassName), text, 2, 3);
  // The map is static and outlives a run. Clearing it before loading keeps rows of an earlier
  // input from deciding what this one does.
  T::cacheMap.Clear();
  D2TableMgr::LoadByTable(T::cacheMap, parsed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace reaper;
  fuzz::QuietLog();
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The remainder makes any first byte valid: 7 picks RefUnits, 5 falls to the default. A one-byte
  // input still loads a table, from empty text.
  switch (data[0] % 6) {
    case 0:
      Load<RefWorld>(text);
      break;
    case 1:
      Load<RefUnits>(text);
      // Looks up ids -1 to 3 whether or not the text had such rows, so misses are exercised too.
      for (std::int32_t id = -1; id < 4; ++id) (void)RefUnits::GetRef(id);
      break;
    case 2:
      Load<RefProduct>(text);
      for (std::int32_t id = -1; id < 4; ++id) (void)RefProduct::GetRef(id);
      break;
    case 3:
      Load<RefUpgrade>(text);
      break;
    case 4:
      Load<RefHouse>(text);
      for (std::int32_t i = 0; i <= 6; ++i) (void)RefHouse::GetTimeByIndex(i);
      break;
    default:
      Load<RefTipGift>(text);
      for (std::int32_t id = -1; id < 4; ++id) (void)RefTipGift::GetRef(id);
      break;
  }
  return 0;
}
