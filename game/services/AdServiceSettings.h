#pragma once

#include <string_view>

namespace reaper {

// How the local advertisement service behaves: whether a rewarded or an
// interstitial advertisement is ready, and how long its overlay stays up
// (unscaled seconds, >= 0; 0 finishes on the next frame).
struct AdServiceSettings {
  bool rewardedReady = true;
  bool interstitialReady = true;
  float rewardedSeconds = 5.0f;
  float interstitialSeconds = 3.0f;

  // Applies a setting text on top of `base`: comma-separated words, later
  // ones win. "ready" / "absent" / "instant" for both kinds; "rewarded=ready|
  // absent", "interstitial=ready|absent"; "seconds=S", "rewarded_seconds=S",
  // "interstitial_seconds=S". An unknown word is logged and skipped.
  static AdServiceSettings Parse(std::string_view text, AdServiceSettings base);
  static AdServiceSettings Parse(std::string_view text);
  // Parse of $REAPER_ADS when it is set, else the defaults.
  static AdServiceSettings FromEnvironment();
};

}  // namespace reaper
