#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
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
// Every regular file directly in `dir`, by name, with its bytes.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& dir);

// Starts reaper-row like RunReaperRow but in the background, its output into
// `outFile`; the process id (of the game itself), or -1.
pid_t StartReaperRow(const std::string& args, const std::filesystem::path& outFile, const std::string& env = {});
// Waits for a game StartReaperRow started; its exit code, or 128 + the signal.
int WaitReaperRow(pid_t pid);

}  // namespace reaper::test
