/*
 * Holds the settings and the advertisement service, both made on first use, and passes analytics
 * events on to the log. AdService reads its settings through GetSettings, so settings given before
 * that first use are picked up then, and later ones are pushed into the existing service. Custom
 * events are flattened into a single id before they take the same path as plain ones.
 */
#include "game/services/SDKBundle.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "engine/base/Log.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/LocalAdService.h"

namespace reaper {
namespace {
std::optional<SDKBundle::Settings> g_settings;
std::unique_ptr<LocalAdService> g_adService;

// Tries 1 to 17 significant digits and keeps the first text that reads back as the same number.
// The float 0.1f is 0.100000001... as a double, but "0.1" already gives the same float, so one
// digit is enough. Seventeen digits restore any finite double; NaN equals nothing and falls
// through to the last text tried.
std::string ShortestText(double v, bool singlePrecision) {
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof(buf), "%.*g", precision, v);
    std::string s(buf);
    for (char& c : s)
      if (c == ',') c = '.';  // a locale's decimal comma
    double back = 0.0;
    // Reads buf, not the copy with the comma replaced, because sscanf expects the same locale's
    // decimal sign that snprintf wrote.
    if (std::sscanf(buf, "%lg", &back) != 1) continue;
    if (singlePrecision ? static_cast<float>(back) == static_cast<float>(v) : back == v) return s;
  }
  return std::string(buf);
}
}  // namespace

void SDKBundle::Init() {
  if (!AdManager::Instance()) Log::Error("SDKBundle: no scene to put the advertisement facade in");
}

const SDKBundle::Settings& SDKBundle::GetSettings() {
  if (!g_settings) {
    Settings s;
    s.ads = AdServiceSettings::FromEnvironment();
    g_settings = s;
  }
  return *g_settings;
}

void SDKBundle::SetSettings(const Settings& settings) {
  g_settings = settings;
  // Written as a negation so that NaN is replaced as well as zero and negatives.
  if (!(g_settings->interIntervalTime > 0.0f)) {
    Log::Warning("SDKBundle: interstitial interval must be above 0 s; using 30 s");
    g_settings->interIntervalTime = 30.0f;
  }
  if (g_adService) g_adService->SetSettings(g_settings->ads);
}

float SDKBundle::GetInterIntervalTime() { return GetSettings().interIntervalTime; }

LocalAdService& SDKBundle::AdService() {
  if (!g_adService) g_adService = std::make_unique<LocalAdService>(GetSettings().ads);
  return *g_adService;
}

bool SDKBundle::HasAdService() { return g_adService != nullptr; }

void SDKBundle::SetSaveFolder(const std::filesystem::path& folder) { AnalyticsLog::SetFolder(folder); }

std::string SDKBundle::ValueText(const MsgValue& v) {
  if (v.Holds<bool>()) return v.AsBool() ? "True" : "False";
  if (v.Holds<std::int32_t>()) return std::to_string(v.AsInt());
  if (v.Holds<std::int64_t>()) return std::to_string(v.AsLong());
  if (v.Holds<float>()) return ShortestText(static_cast<double>(v.AsFloat()), true);
  if (v.Holds<double>()) return ShortestText(v.AsDouble(), false);
  // A value of another kind becomes empty text, but TrackCustomEvent still adds its ':', so the
  // later values keep their position in the id.
  return {};
}

void SDKBundle::TrackCustomEvent(std::string_view name, std::span<const MsgValue> values) {
  if (static_cast<int>(values.size()) > maxEventCount)
    Log::Error("Event Error: More than  " + std::to_string(maxEventCount) + " events count, please use other methods!");
  std::string id(name);
  for (const MsgValue& v : values) {
    id += ':';
    id += ValueText(v);
  }
  TrackEvent(id);
}

void SDKBundle::TrackEvent(std::string_view name) { AnalyticsLog::Append("analytics", name); }

void SDKBundle::TrackSocialEvent(std::string_view name) { AnalyticsLog::Append("social", name); }

void SDKBundle::ResetForTests() {
  g_adService.reset();
  g_settings.reset();
}

}  // namespace reaper
