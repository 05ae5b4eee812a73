#pragma once

#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "game/core/MsgValue.h"
#include "game/services/AdServiceSettings.h"

namespace reaper {

class LocalAdService;

// The service bundle behind the facades: its settings, the local
// advertisement service and the analytics sinks.
class SDKBundle {
 public:
  // Values one custom event should carry at most.
  static constexpr int maxEventCount = 4;

  struct Settings {
    std::string rewardedUnitId = "local-rewarded";
    std::string interstitialUnitId = "local-interstitial";
    // Seconds the facade keeps between two interstitials (> 0).
    float interIntervalTime = 30.0f;
    AdServiceSettings ads;
  };

  // Starts the bundle in the running scene: makes the advertisement facade,
  // which loads its counters and subscribes to the provider callbacks.
  static void Init();

  // Loaded on first use: the defaults with $REAPER_ADS applied.
  static const Settings& GetSettings();
  // Replaces the settings (the app's command line, tests); the advertisement
  // service takes the new ads settings at once.
  static void SetSettings(const Settings& settings);
  static float GetInterIntervalTime();

  static LocalAdService& AdService();
  // Whether the advertisement service has been made (AdService makes it).
  static bool HasAdService();
  // Where analytics.jsonl goes; the app sets the save folder at start.
  static void SetSaveFolder(const std::filesystem::path& folder);

  // Sends `name` followed by ":" and each value ("Unlock_grave:1:4"). More
  // than maxEventCount values are logged as an error and sent anyway.
  static void TrackCustomEvent(std::string_view name, std::span<const MsgValue> values);
  static void TrackCustomEvent(std::string_view name, std::initializer_list<MsgValue> values) {
    TrackCustomEvent(name, std::span<const MsgValue>(values.begin(), values.size()));
  }
  // One event of the game analytics service, by name.
  static void TrackEvent(std::string_view name);
  // One event of the social network's event tracking (no properties).
  static void TrackSocialEvent(std::string_view name);

  // Drops the settings and the advertisement service (tests start afresh).
  static void ResetForTests();

  // A value as the event id shows it: decimal integers, "True"/"False",
  // shortest round-trip floating point.
  static std::string ValueText(const MsgValue& value);
};

}  // namespace reaper
