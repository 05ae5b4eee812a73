/*
 * Chooses the folders for the save and the log: a given save folder serves both, otherwise each
 * follows its own XDG variable. The paths are only put together, not created.
 */
#include "app/SavePaths.h"

#include <cstdlib>

namespace reaper {
namespace {
std::filesystem::path XdgDir(const char* variable, const char* fallbackUnderHome) {
  const char* v = std::getenv(variable);
  // Relative XDG paths are invalid by the base-directory rules and are ignored.
  if (v && *v && std::filesystem::path(v).is_absolute()) return std::filesystem::path(v) / "reaper-row";
  const char* home = std::getenv("HOME");
  // Without HOME the current folder stands in, giving .local/share/reaper-row below it.
  const std::filesystem::path base = (home && *home) ? std::filesystem::path(home) : std::filesystem::current_path();
  return base / fallbackUnderHome / "reaper-row";
}
}  // namespace

SavePaths ResolveSavePaths(const std::optional<std::filesystem::path>& saveDir) {
  if (saveDir) return SavePaths{*saveDir, *saveDir};
  return SavePaths{XdgDir("XDG_DATA_HOME", ".local/share"), XdgDir("XDG_STATE_HOME", ".local/state")};
}

}  // namespace reaper
