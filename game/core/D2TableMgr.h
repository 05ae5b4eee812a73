#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Log.h"
#include "game/core/RefBase.h"
#include "game/core/RefMap.h"
#include "game/core/TableRow.h"
#include "game/core/TableText.h"

namespace reaper {

// Turns the tab-separated table texts into rows and the rows into records.
// Line 2 names the fields, lines from 3 on are records; see LoadTableByText.
class D2TableMgr {
 public:
  // An empty table when there is no asset (the loader has logged it already).
  static ParsedTable LoadTable(std::string_view tableName, const std::optional<std::string>& asset, int fieldLine,
                               int contentLine);
  // Lines are the non-empty pieces between line feeds, numbered from 1; blank
  // lines are skipped but keep their number. Bad lines are logged and skipped.
  static ParsedTable LoadTableByText(std::string_view tableName, std::string_view text, int fieldLine, int contentLine);

  // "RefWorld" -> "world": the resource name of a record class's table.
  static std::string ShortName(std::string_view className);

  // Builds one record per row into `table`; rows whose record fails are
  // logged and dropped. Returns true.
  template <class K, class T>
  static bool LoadByTable(RefMap<K, T>& table, const ParsedTable& parsed) {
    const std::string shortName = ShortName(T::kClassName);
    std::int32_t counter = 3;
    for (const auto& entry : parsed.rows) {
      std::string failure;
      if (!LoadGenericLineBySelf<K, T>(table, entry.second, counter, failure)) {
        Log::Error(failure);
        Log::Error(shortName + "表第" + std::to_string(counter) + "行解析错误 字段填写错误或是枚举不存在或是存在空行");
      }
      ++counter;
    }
    Log::Info("LoadTable:<" + shortName + "> end !!! cnt:" + std::to_string(table.Count()));
    return true;
  }

  // Builds the record of one row and stores it under its key column (a later
  // record with the same key replaces the earlier one).
  template <class K, class T>
  static bool LoadGenericLineBySelf(RefMap<K, T>& table, const TableRow& row, std::int32_t line, std::string& failure) {
    auto record = std::make_unique<T>();
    const auto keyCell = row.find(record->GetFirstKeyName());
    const std::string_view keyText = keyCell == row.end() ? std::string_view{} : std::string_view(keyCell->second);
    K key{};
    if constexpr (std::is_same_v<K, std::string>) {
      key = std::string(keyText);
    } else {
      static_assert(std::is_same_v<K, std::int32_t>, "tables are keyed by 32-bit integers or by text");
      key = TableText::ParseInt(keyText).value_or(0);
    }
    const bool ok = record->LoadByLine(row, line, failure);
    RefBase::lineValue = nullptr;
    if (!ok) return false;
    table.Set(key, std::move(record));
    return true;
  }
};

}  // namespace reaper
