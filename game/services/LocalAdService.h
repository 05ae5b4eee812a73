#pragma once

#include <functional>
#include <string>

#include "game/services/AdServiceSettings.h"

namespace reaper {

class AdOverlay;

// Plays advertisements without a network: an "advertisement" overlay is up
// for the configured time, then the provider callbacks fire as a mediation
// SDK would fire them. Closing the overlay early ends a rewarded one without
// its reward. One advertisement at a time.
class LocalAdService {
 public:
  enum class Kind { None, Rewarded, Interstitial };

  explicit LocalAdService(AdServiceSettings settings = {});
  ~LocalAdService();
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  const AdServiceSettings& Settings() const { return settings_; }
  void SetSettings(const AdServiceSettings& settings) { settings_ = settings; }

  bool IsRewardedReady() const { return settings_.rewardedReady && showing_ == Kind::None; }
  bool IsInterstitialReady() const { return settings_.interstitialReady && showing_ == Kind::None; }

  // Starts the overlay; an advertisement that is not ready reports a failure
  // to show (rewarded) or is ignored (interstitial).
  void ShowRewarded(const std::string& placement);
  void ShowInterstitial();
  // The player closed the overlay before its time was up.
  void CloseEarly();
  // Advances the overlay by unscaled seconds; finishes it when its time is up.
  void Update(float unscaledDelta);

  Kind Showing() const { return showing_; }
  float SecondsLeft() const { return left_; }
  const std::string& Placement() const { return placement_; }

  // Provider callbacks, as the facade subscribes to them.
  std::function<void()> onInterClose;
  std::function<void()> onRVClose;
  std::function<void()> onRVRewardUser;
  std::function<void()> onRVFailedToShow;

 private:
  void Start(Kind kind, float seconds);
  void Finish(bool rewarded);
  void ShowOverlay();
  void HideOverlay();
  friend class AdOverlay;
  void OverlayGone(AdOverlay* overlay);

  AdServiceSettings settings_;
  Kind showing_ = Kind::None;
  float left_ = 0.0f;
  std::string placement_;
  AdOverlay* overlay_ = nullptr;  // cleared by the overlay when its scene goes away
};

}  // namespace reaper
