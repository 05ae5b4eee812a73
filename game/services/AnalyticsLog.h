#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace reaper {

// Every analytics event as one JSON line in "analytics.jsonl" in the save
// folder: {"time":<unix seconds>,"sdk":"<service>","event":"<id>"}. Until a
// folder is set, events are only counted (a single log line says so).
class AnalyticsLog {
 public:
  static void SetFolder(const std::filesystem::path& folder);
  static const std::filesystem::path& Folder();
  // The file events go to (empty without a folder).
  static std::filesystem::path FilePath();

  // `sdk`: "analytics" for the game analytics service, "social" for the
  // social network's event tracking.
  static void Append(std::string_view sdk, std::string_view event);

  // Events appended in this process, written or not.
  static long long EventCount();
};

}  // namespace reaper
