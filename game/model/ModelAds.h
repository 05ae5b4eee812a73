#pragma once

#include <functional>

namespace reaper {

// The interstitial side of the advertisement facade (AdManager), which keeps
// its own minimum interval on top of the game's gate. A run without a real
// facade (tests, tools) may put its own pair in place of it.
struct ModelAds {
  static bool IsInterstitialReady();
  static void ShowInterstitial();

  // When set, used in place of AdManager; Reset drops them.
  static inline std::function<bool()> readyOverride;
  static inline std::function<void()> showOverride;
  static void Reset() {
    readyOverride = nullptr;
    showOverride = nullptr;
  }
};

}  // namespace reaper
