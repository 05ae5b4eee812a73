#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/EnumNames.h"
#include "game/core/TableRow.h"
#include "game/core/TableText.h"

namespace reaper {

// Base of every table record. A record reads its own columns from the row
// being loaded through the typed reads below; a bad cell is logged and read as
// the type's zero value, so one typo never stops the start-up.
class RefBase {
 public:
  virtual ~RefBase() = default;

  // The row number given while loading (3 for the first loaded row).
  std::int32_t line = 0;
  // The row being loaded; set only while a record reads its columns.
  static inline const TableRow* lineValue = nullptr;

  virtual std::string_view GetFirstKeyName() const { return "refbase"; }
  // Reads the columns of `row`. Returns false with `failure` set when the row
  // cannot make a record (the loader then drops it with a message).
  virtual bool LoadByLine(const TableRow& row, std::int32_t line, std::string& failure);
  // "RefWorld", ...: named in the cell messages.
  virtual std::string_view ClassName() const = 0;

  std::int32_t GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  // The member whose name matches the cell ignoring case, or whose value the
  // cell gives in decimal; the member with value 0 otherwise (logged).
  template <HasEnumNames E>
  E GetEnum(std::string_view key) const {
    const std::string* cell = Cell(key);
    std::string_view text;
    if (!cell) {
      LogCellError(key, "");
    } else {
      text = *cell;
      if (text.empty()) return E{};
      for (const auto& entry : EnumNames<E>::kEntries)
        if (TableText::EqualsIgnoreCase(entry.name, text)) return entry.value;
      if (auto v = TableText::ParseInt(text)) return static_cast<E>(*v);
    }
    LogEnumError(key, EnumTypeName<E>(), text);
    return E{};
  }

 protected:
  // The cell of the current row, or nullptr when the table has no such column.
  const std::string* Cell(std::string_view key) const;
  void LogCellError(std::string_view key, std::string_view text) const;
  static void LogEnumError(std::string_view key, std::string_view enumName, std::string_view text);
};

}  // namespace reaper
