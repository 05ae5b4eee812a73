/*
 * Loads gift tip records and finds them by index.
 */
#include "game/core/RefTipGift.h"

#include "engine/base/Log.h"

namespace reaper {

bool RefTipGift::LoadByLine(const TableRow& row, std::int32_t lineNumber, std::string& failure) {
  RefBase::LoadByLine(row, lineNumber, failure);
  Index = GetInt("Index");
  // The reaper:: qualifier is needed because the member TipGiftType hides the enumeration of the
  // same name inside this class.
  TipGiftType = GetEnum<reaper::TipGiftType>("TipGiftType");
  Desc = GetString("Desc");
  return true;
}

const RefTipGift* RefTipGift::GetRef(std::int32_t key) {
  if (const RefTipGift* r = cacheMap.Find(key)) return r;
  Log::Error("error RefTipGift key:" + std::to_string(key));
  return nullptr;
}

}  // namespace reaper
