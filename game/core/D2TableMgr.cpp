/*
 * Parses tab-separated text into rows of named cells. LoadTable hands an existing asset to
 * LoadTableByText, which takes the field names from one line and pairs them by position with the
 * cells of the content lines. The field line has to come before the first content line, otherwise
 * the parse logs an error and returns no rows.
 */
#include "game/core/D2TableMgr.h"

#include <unordered_set>
#include <vector>

namespace reaper {

ParsedTable D2TableMgr::LoadTable(std::string_view tableName, const std::optional<std::string>& asset, int fieldLine,
                                  int contentLine) {
  if (!asset) return {};
  return LoadTableByText(tableName, *asset, fieldLine, contentLine);
}

std::string D2TableMgr::ShortName(std::string_view className) {
  // A name of three characters or fewer gives an empty text.
  std::string s(className.size() > 3 ? className.substr(3) : std::string_view{});
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

ParsedTable D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view text, int fieldLine,
                                        int contentLine) {
  ParsedTable table;
  // A byte-order mark from a spreadsheet export would otherwise glue itself to
  // the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  std::vector<std::string_view> pieces;
  for (std::string_view piece : TableText::Split(text, '\n'))
    if (!piece.empty()) pieces.push_back(piece);
  if (pieces.empty()) return table;

  std::vector<std::string> fields;
  bool haveFields = false;
  std::unordered_set<std::string> seen;
  const std::string name(tableName);

  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const std::string_view piece = pieces[i];
    if (TableText::IsBlank(piece)) continue;
    if (n == fieldLine) {
      fields.clear();
      for (std::string_view f : TableText::Split(piece, '\t')) fields.emplace_back(TableText::Trim(f));
      haveFields = true;
      continue;
    }
    if (n < contentLine) continue;
    if (!haveFields) {
      Log::Error("ParseTable fieldCnt null(fieldLine: " + std::to_string(fieldLine) + "), name: " + name);
      return table;
    }
    const std::vector<std::string_view> cells = TableText::Split(piece, '\t');
    // A single cell is accepted when the table has only one field.
    if (cells.size() < 2 && cells.size() < fields.size()) {
      Log::Error("这是一个空行,表:" + name + " , 行:" + std::to_string(n));
      continue;
    }
    TableRow row;
    // Missing cells at the end become empty texts, and cells beyond the last field are ignored.
    for (std::size_t f = 0; f < fields.size(); ++f) {
      // A repeated field name: the later column's cell wins.
      row[fields[f]] = f < cells.size() ? std::string(TableText::Trim(cells[f])) : std::string();
    }
    // The key is the first cell untrimmed, so "7" and "7 " differ; among equal keys the first row
    // stays.
    std::string key(cells[0]);
    if (!seen.insert(key).second) {
      Log::Error("An item with the same key has already been added. " + name + " : 键:" + key +
                 " , 行:" + std::to_string(n));
      continue;
    }
    table.rows.emplace_back(std::move(key), std::move(row));
  }
  return table;
}

}  // namespace reaper
