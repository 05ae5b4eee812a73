#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reaper {

// Prepared stores for testers, screenshots and benchmarks, written by the
// game's own models so they hold exactly what a player who got there would:
//   "loop"  the first house complete, the first grave working and the next
//           one for sale, one reaper hired, the tutorial finished, gold 0;
//   "late"  every grave of the first world working at a spread of levels and
//           prestige, all five houses complete, every upgrade at its top,
//           the tutorial finished, gold 0;
//   "late-N" the same in world N of the table, every world up to N opened
//           and N the current one (the worlds before it are left new).
namespace SavePresets {

const std::vector<std::string_view>& Names();
bool Has(std::string_view name);
// "loop, late": for help texts and error lines.
std::string NameList();

// Writes preset `name` into the current preference store and flushes it.
// Loads the reference tables first (the assets root must be set). False,
// with `error` saying why, for an unknown name or a failed flush.
bool Write(std::string_view name, std::string& error);

}  // namespace SavePresets

}  // namespace reaper
