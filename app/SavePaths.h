#pragma once

#include <filesystem>
#include <optional>

namespace reaper {

// Where the save folder and the log live: --save-dir DIR holds both; without
// it the store goes to $XDG_DATA_HOME/reaper-row (~/.local/share/reaper-row)
// and the log to $XDG_STATE_HOME/reaper-row (~/.local/state/reaper-row).
struct SavePaths {
  std::filesystem::path saveDir;
  std::filesystem::path logDir;
  std::filesystem::path Prefs() const { return saveDir / "prefs.json"; }
  std::filesystem::path LogFile() const { return logDir / "reaper-row.log"; }
  std::filesystem::path Analytics() const { return saveDir / "analytics.jsonl"; }
};

SavePaths ResolveSavePaths(const std::optional<std::filesystem::path>& saveDir);

}  // namespace reaper
