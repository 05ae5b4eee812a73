#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace reaper {

enum class LogLevel { Info, Warning, Error };

// Receives every log line; tests attach one to see what was logged.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

// The platform log: every line goes to stderr (from the console level up) and
// to the log file once one is opened. Text is written verbatim, UTF-8 included.
namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Opens (appends to) the log file; returns false and logs to stderr when the
// file cannot be opened, in which case logging goes on to stderr only.
bool OpenFile(const std::filesystem::path& path);
void CloseFile();
void SetConsoleLevel(LogLevel level);
void SetConsoleEnabled(bool enabled);

void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);

const char* LevelName(LogLevel level);
}  // namespace Log

}  // namespace reaper
