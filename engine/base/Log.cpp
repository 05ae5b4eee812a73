/*
 * Passes each message to stderr, to the log file if one is open, and to the registered sinks. The
 * console switch and level affect stderr alone; the file and the sinks receive every level. All
 * functions share one State, created on first use, so logging also works during static
 * initialisation.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace reaper::Log {
namespace {
struct State {
  std::FILE* file = nullptr;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
  std::vector<LogSink*> sinks;
};

State& GetState() {
  static State state;
  return state;
}

void WriteLine(std::FILE* out, LogLevel level, std::string_view text) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  // The milliseconds within the current second: 1234567 gives 567.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  // A string_view need not end in a null byte, so its length is passed as the precision.
  std::fprintf(out, "%s.%03d [%s] %.*s\n", stamp, static_cast<int>(ms), LevelName(level), static_cast<int>(text.size()),
               text.data());
}
}  // namespace

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Write(LogLevel level, std::string_view text) {
  State& s = GetState();
  if (s.consoleEnabled && level >= s.consoleLevel) WriteLine(stderr, level, text);
  if (s.file) {
    WriteLine(s.file, level, text);
    // Flushed after each line so that the last messages reach the file even if the process then
    // crashes.
    std::fflush(s.file);
  }
  // Goes by index and rereads the size, because a sink that adds another while writing may
  // reallocate the vector.
  for (std::size_t i = 0; i < s.sinks.size(); ++i) s.sinks[i]->Write(level, text);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

bool OpenFile(const std::filesystem::path& path) {
  // The old file is closed first, so if opening fails, the error below goes only to stderr and the
  // sinks.
  CloseFile();
  std::error_code ec;
  // The error code is not examined: a folder that could not be made shows up as a failed fopen.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    Error("cannot open the log file " + path.string() + "; logging to stderr only");
    return false;
  }
  GetState().file = f;
  return true;
}

void CloseFile() {
  State& s = GetState();
  if (s.file) std::fclose(s.file);
  // Lets Write skip the file and makes a second close harmless.
  s.file = nullptr;
}

void SetConsoleLevel(LogLevel level) { GetState().consoleLevel = level; }
void SetConsoleEnabled(bool enabled) { GetState().consoleEnabled = enabled; }

// The pointer is borrowed, so a sink must be removed before it is destroyed. One added twice gets
// each message twice, and RemoveSink takes out both entries.
void AddSink(LogSink* sink) { GetState().sinks.push_back(sink); }
void RemoveSink(LogSink* sink) {
  auto& v = GetState().sinks;
  v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

}  // namespace reaper::Log
