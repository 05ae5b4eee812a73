/*
 * Turns a comma-separated setting text into ad settings by copying a base and overwriting it word
 * by word, left to right. Each word is split at its first '=' into a name and a value, and a word
 * that can't be used leaves the settings as they were. For example, "instant,rewarded_seconds=2"
 * first sets both lengths to 0, then the rewarded one to 2.
 */
#include "game/services/AdServiceSettings.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "game/core/TableText.h"

namespace reaper {

AdServiceSettings AdServiceSettings::Parse(std::string_view text, AdServiceSettings base) {
  AdServiceSettings s = base;
  for (std::string_view word : TableText::Split(text, ',')) {
    word = TableText::Trim(word);
    if (word.empty()) continue;
    const std::size_t eq = word.find('=');
    const std::string_view name = TableText::Trim(word.substr(0, eq));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : TableText::Trim(word.substr(eq + 1));
    // Both helpers write to `out` only after the value has been accepted, so a refused one keeps
    // the earlier setting.
    auto seconds = [&](float& out) {
      const auto v = TableText::ParseFloat(value);
      if (!v || *v < 0.0f) return false;
      out = *v;
      return true;
    };
    auto readiness = [&](bool& out) {
      if (value == "ready")
        out = true;
      else if (value == "absent")
        out = false;
      else
        return false;
      return true;
    };
    bool ok = true;
    // The bare words demand that there is no '=', so "ready=1" is refused. "rewarded" alone does
    // reach its branch, but with an empty value, which readiness turns down.
    if (eq == std::string_view::npos && name == "ready") {
      s.rewardedReady = s.interstitialReady = true;
    } else if (eq == std::string_view::npos && name == "absent") {
      s.rewardedReady = s.interstitialReady = false;
    } else if (eq == std::string_view::npos && name == "instant") {
      s.rewardedSeconds = s.interstitialSeconds = 0.0f;
    } else if (name == "rewarded") {
      ok = readiness(s.rewardedReady);
    } else if (name == "interstitial") {
      ok = readiness(s.interstitialReady);
    } else if (name == "seconds") {
      // Parsed into a local first, so that both lengths change together or not at all.
      float v = 0.0f;
      ok = seconds(v);
      if (ok) s.rewardedSeconds = s.interstitialSeconds = v;
    } else if (name == "rewarded_seconds") {
      ok = seconds(s.rewardedSeconds);
    } else if (name == "interstitial_seconds") {
      ok = seconds(s.interstitialSeconds);
    } else {
      ok = false;
    }
    if (!ok) Log::Warning("Ad settings: ignored \"" + std::string(word) + "\"");
  }
  return s;
}

AdServiceSettings AdServiceSettings::Parse(std::string_view text) { return Parse(text, AdServiceSettings{}); }

AdServiceSettings AdServiceSettings::FromEnvironment() {
  const char* text = std::getenv("REAPER_ADS");
  return text ? Parse(text) : AdServiceSettings{};
}

}  // namespace reaper
