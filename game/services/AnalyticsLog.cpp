/*
 * Counts analytics events and appends each to a file as one JSON object per line. The state is
 * process-wide: the folder, the running count and two flags that hold each kind of complaint to
 * one log line until the folder is set again.
 */
#include "game/services/AnalyticsLog.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "game/core/TimeMgr.h"

namespace reaper {
namespace {
std::filesystem::path g_folder;
long long g_count = 0;
bool g_warnedNoFolder = false;
bool g_warnedWrite = false;
}  // namespace

void AnalyticsLog::SetFolder(const std::filesystem::path& folder) {
  g_folder = folder;
  g_warnedNoFolder = false;
  g_warnedWrite = false;
}

const std::filesystem::path& AnalyticsLog::Folder() { return g_folder; }

std::filesystem::path AnalyticsLog::FilePath() {
  return g_folder.empty() ? std::filesystem::path() : g_folder / "analytics.jsonl";
}

void AnalyticsLog::Append(std::string_view sdk, std::string_view event) {
  // Counted before the folder check, so events that are never written are included.
  ++g_count;
  if (g_folder.empty()) {
    if (!g_warnedNoFolder) Log::Info("AnalyticsLog: no save folder set; analytics events are not written");
    g_warnedNoFolder = true;
    return;
  }
  nlohmann::json line = nlohmann::json::object();
  line["time"] = TimeMgr::GetTimeStamp(true);
  line["sdk"] = sdk;
  line["event"] = event;
  // Binary mode keeps the line end a single '\n' on every platform.
  std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
  // The replace handler substitutes invalid UTF-8; the default one would throw out of the game's
  // event code.
  if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Tested again to catch a failed write as well as a failed open.
  if (!out) {
    // Analytics must never get in the way of play; one line says it is lost.
    if (!g_warnedWrite) Log::Error("AnalyticsLog: cannot write " + FilePath().string());
    g_warnedWrite = true;
  }
}

long long AnalyticsLog::EventCount() { return g_count; }

}  // namespace reaper
