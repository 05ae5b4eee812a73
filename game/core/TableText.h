#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reaper::TableText {

// Trims white space at both ends: ASCII blanks and controls (space, tab, line
// feed, carriage return, vertical tab, form feed) and the Unicode spaces a
// spreadsheet may leave in a cell (no-break, ideographic, en/em spaces...).
std::string_view Trim(std::string_view text);
bool IsBlank(std::string_view text);

// Splits at `separator`, keeping empty pieces.
std::vector<std::string_view> Split(std::string_view text, char separator);

// The whole text as a decimal 32-bit integer (an optional sign); nullopt when
// it is not one (fraction, overflow, stray letters, empty).
std::optional<std::int32_t> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseLong(std::string_view text);
// The whole text as a number with "." as decimal point whatever the process
// locale ("1.5", "-2", "3e4"); nullopt otherwise.
std::optional<double> ParseDouble(std::string_view text);
// ParseDouble narrowed to a float; nullopt beyond the float range (1e39),
// which a plain conversion would leave undefined.
std::optional<float> ParseFloat(std::string_view text);
// "true" or "false" in any letter case, blanks around allowed.
std::optional<bool> ParseBool(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace reaper::TableText
