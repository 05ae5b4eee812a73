#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace reaper {

// One content line of a table: field name -> trimmed cell text.
using TableRow = std::map<std::string, std::string, std::less<>>;

// A parsed table: rows in file order under the untrimmed text of their first
// cell. Keys are unique (the parser drops a repeated one).
struct ParsedTable {
  std::vector<std::pair<std::string, TableRow>> rows;

  bool Empty() const { return rows.empty(); }
  const TableRow* Find(std::string_view key) const {
    for (const auto& [k, row] : rows)
      if (k == key) return &row;
    return nullptr;
  }
};

}  // namespace reaper
