#include "game/core/RefUpgrade.h"

#include <optional>

#include "engine/base/Log.h"

namespace reaper {

bool RefUpgrade::LoadByLine(const TableRow& row, std::int32_t lineNumber, std::string& failure) {
  RefBase::LoadByLine(row, lineNumber, failure);
  Index = GetInt("Index");
  // Written exactly ("Hire", not "hire") or as the decimal value: a wrong
  // name would silently turn the row into another upgrade.
  const std::string type = GetString("UpgradeType");
  const std::optional<reaper::UpgradeType> parsed = EnumFromName<reaper::UpgradeType>(type);
  if (!parsed) {
    failure = "Requested value '" + type + "' was not found.";
    return false;
  }
  UpgradeType = *parsed;
  Icon = GetString("Icon");
  Desc = GetString("Desc");
  MaxLv = GetInt("MaxLv");
  return true;
}

}  // namespace reaper
