#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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

  // One cell value from text: the text itself, a decimal integer (32 or 64
  // bits), a float ("0" is 0), "true"/"false", or an enumeration member by
  // name ignoring case. Empty text is the type's zero value. A failure is
  // logged ("ParseValue type:...") and gives no value.
  template <class T>
  static std::optional<T> ParseValue(std::string_view text);

  // The cell split at ";", each piece read with ParseValue; a piece that does
  // not read is logged with the whole cell and kept as the zero value.
  template <class T>
  std::vector<T> GetList(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
      LogCellError(key, "");
      return {};
    }
    if (cell->empty()) return {};
    std::vector<T> out;
    for (std::string_view piece : TableText::Split(*cell, ';')) {
      std::optional<T> v = ParseValue<T>(piece);
      if (!v) LogCellError(key, *cell);
      out.push_back(v ? std::move(*v) : T{});
    }
    return out;
  }
  // The same over any text and separator.
  template <class T>
  static std::vector<T> GetList(std::string_view text, char separator) {
    if (text.empty()) {
      LogListError("原字符串", text, "：为空");
      return {};
    }
    std::vector<T> out;
    for (std::string_view piece : TableText::Split(text, separator)) {
      std::optional<T> v = ParseValue<T>(piece);
      if (!v) LogListError("字符串转换失败,原字符串为", text, "");
      out.push_back(v ? std::move(*v) : T{});
    }
    return out;
  }

 protected:
  // The cell of the current row, or nullptr when the table has no such column.
  const std::string* Cell(std::string_view key) const;
  void LogCellError(std::string_view key, std::string_view text) const;
  static void LogEnumError(std::string_view key, std::string_view enumName, std::string_view text);
  static void LogListError(std::string_view before, std::string_view text, std::string_view after);
  static void LogParseError(std::string_view type, std::string_view text, std::string_view failure);
};

template <class T>
std::optional<T> RefBase::ParseValue(std::string_view text) {
  if (text.empty()) return T{};
  text = TableText::Trim(text);
  if constexpr (std::is_same_v<T, std::string>) {
    return std::string(text);
  } else if constexpr (HasEnumNames<T>) {
    for (const auto& entry : EnumNames<T>::kEntries)
      if (TableText::EqualsIgnoreCase(entry.name, text)) return entry.value;
    if (auto v = TableText::ParseInt(text)) return static_cast<T>(*v);
    LogParseError(EnumTypeName<T>(), text, "Requested value '" + std::string(text) + "' was not found.");
  } else if constexpr (std::is_same_v<T, float>) {
    if (text == "0") return 0.0f;
    if (auto v = TableText::ParseFloat(text)) return *v;
    LogParseError("Single", text, "Input string was not in a correct format.");
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    if (auto v = TableText::ParseInt(text)) return *v;
    LogParseError("Int32", text, "Input string was not in a correct format.");
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    if (auto v = TableText::ParseLong(text)) return *v;
    LogParseError("Int64", text, "Input string was not in a correct format.");
  } else if constexpr (std::is_same_v<T, bool>) {
    if (auto v = TableText::ParseBool(text)) return *v;
    LogParseError("Boolean", text, "String '" + std::string(text) + "' was not recognized as a valid Boolean.");
  } else {
    static_assert(!sizeof(T), "ParseValue reads text, 32/64-bit integers, floats, bools and named enumerations");
  }
  return std::nullopt;
}

}  // namespace reaper
