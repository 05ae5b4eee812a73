/*
 * Answers queries by scanning the recorded lines afresh on each call, so results follow every
 * Write and Clear.
 */
#include "support/LogCapture.h"

namespace reaper::test {

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Level and fragment must match on the same line, and the level exactly: a more severe one does
// not count.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

int LogCapture::ErrorCount() const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.level == LogLevel::Error) ++n;
  return n;
}

std::string LogCapture::Dump() const {
  std::string out;
  for (const auto& l : lines_) {
    out += Log::LevelName(l.level);
    out += ": ";
    out += l.text;
    out += '\n';
  }
  return out;
}

}  // namespace reaper::test
