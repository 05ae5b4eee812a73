#pragma once

#include <filesystem>
#include <string>

namespace reaper::test {

struct AppRunResult {
  int exitCode = -1;
  std::string out;  // stdout and stderr together
};

// The argument quoted for the shell.
std::string ShellQuote(const std::string& s);
// Runs the built reaper-row with the repository's assets and `args` (already
// quoted where needed), `env` assignments (e.g. "REAPER_ADS=instant") before it.
AppRunResult RunReaperRow(const std::string& args, const std::string& env = {});
std::string ReadText(const std::filesystem::path& file);

}  // namespace reaper::test
