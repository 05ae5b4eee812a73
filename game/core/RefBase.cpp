/*
 * Gives table records typed access to the row being loaded. LoadByLine stores the row and its
 * number, the getters look up cells by column name through Cell, and the log helpers build the
 * messages. The row pointer is shared by all records, so a record must finish reading before
 * another one loads.
 */
#include "game/core/RefBase.h"

#include "engine/base/Log.h"
#include "game/core/TableText.h"

namespace reaper {

bool RefBase::LoadByLine(const TableRow& row, std::int32_t lineNumber, std::string& /*failure*/) {
  // Only the address is kept, so the row must outlive the reads that follow.
  lineValue = &row;
  line = lineNumber;
  return true;
}

const std::string* RefBase::Cell(std::string_view key) const {
  // No row loaded yet looks the same to callers as a missing column.
  if (!lineValue) return nullptr;
  auto it = lineValue->find(key);
  return it == lineValue->end() ? nullptr : &it->second;
}

void RefBase::LogCellError(std::string_view key, std::string_view text) const {
  std::string msg = "表\"";
  msg += ClassName();
  msg += "\"：第";
  msg += std::to_string(line);
  msg += "行第";
  msg += key;
  msg += "列数据填写错误: ";
  msg += text;
  Log::Error(msg);
}

std::int32_t RefBase::GetInt(std::string_view key) const {
  const std::string* cell = Cell(key);
  if (!cell) {
    LogCellError(key, "");
    return 0;
  }
  // A missing column is logged above; text that ParseInt gives no value for becomes 0 here.
  return TableText::ParseInt(*cell).value_or(0);
}

float RefBase::GetFloat(std::string_view key) const {
  const std::string* cell = Cell(key);
  if (!cell) {
    LogCellError(key, "");
    return 0.0f;
  }
  return TableText::ParseFloat(*cell).value_or(0.0f);
}

bool RefBase::GetBool(std::string_view key) const {
  const std::string* cell = Cell(key);
  if (!cell) {
    LogCellError(key, "");
    return false;
  }
  // A blank cell counts as false without a message; only text that ParseBool cannot read is
  // logged.
  if (cell->empty()) return false;
  if (auto v = TableText::ParseBool(*cell)) return *v;
  LogCellError(key, *cell);
  return false;
}

std::string RefBase::GetString(std::string_view key) const {
  const std::string* cell = Cell(key);
  if (!cell) {
    LogCellError(key, "");
    return {};
  }
  return *cell;
}

void RefBase::LogListError(std::string_view before, std::string_view text, std::string_view after) {
  std::string msg(before);
  msg += text;
  msg += after;
  Log::Error(msg);
}

void RefBase::LogParseError(std::string_view type, std::string_view text, std::string_view failure) {
  std::string msg = "ParseValue type:";
  msg += type;
  msg += ", value:";
  msg += text;
  msg += ", failed: ";
  msg += failure;
  Log::Error(msg);
}

void RefBase::LogEnumError(std::string_view key, std::string_view enumName, std::string_view text) {
  std::string msg = "字段名";
  msg += key;
  msg += ":填写错误 ";
  msg += enumName;
  msg += "枚举不存在";
  msg += text;
  msg += "这个值, 将返回一个默认值";
  Log::Error(msg);
}

}  // namespace reaper
