#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace reaper::test {

// Records every log line while alive, so a test can say what was logged.
class LogCapture final : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture() { Log::AddSink(this); }
  ~LogCapture() override { Log::RemoveSink(this); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(LogLevel level, std::string_view text) override { lines_.push_back({level, std::string(text)}); }

  const std::vector<Line>& Lines() const { return lines_; }
  // Whether some line contains `fragment` (at `level`, when given).
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  int ErrorCount() const;
  void Clear() { lines_.clear(); }
  // All lines, one per row, for failure messages.
  std::string Dump() const;

 private:
  std::vector<Line> lines_;
};

}  // namespace reaper::test
