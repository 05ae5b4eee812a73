/*
 * Runs one advertisement at a time as a countdown. A Show call checks readiness and hands over to
 * Start, Update takes time off left_, and both running out and closing early end in Finish, which
 * clears the state and fires the callbacks. The overlay is optional: without one the countdown and
 * callbacks work just the same.
 */
#include "game/services/LocalAdService.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/AdOverlay.h"

namespace reaper {

LocalAdService::LocalAdService(AdServiceSettings settings) : settings_(settings) {}

LocalAdService::~LocalAdService() {
  // The card may outlive the service, so its back pointer is cut here.
  if (overlay_) overlay_->Detach();
}

void LocalAdService::ShowRewarded(const std::string& placement) {
  if (!IsRewardedReady()) {
    Log::Warning("LocalAdService: no rewarded advertisement to show for " + placement);
    if (onRVFailedToShow) onRVFailedToShow();
    return;
  }
  placement_ = placement;
  Start(Kind::Rewarded, settings_.rewardedSeconds);
}

void LocalAdService::ShowInterstitial() {
  if (!IsInterstitialReady()) {
    Log::Warning("LocalAdService: no interstitial advertisement to show");
    return;
  }
  placement_.clear();
  Start(Kind::Interstitial, settings_.interstitialSeconds);
}

void LocalAdService::Start(Kind kind, float seconds) {
  showing_ = kind;
  left_ = seconds > 0.0f ? seconds : 0.0f;
  Log::Info(std::string("LocalAdService: showing ") + (kind == Kind::Rewarded ? "rewarded" : "interstitial") +
            " advertisement for " + std::to_string(left_) + " s");
  ShowOverlay();
}

void LocalAdService::Update(float unscaledDelta) {
  if (showing_ == Kind::None) return;
  // A negative step counts as 0, so the time left never grows.
  left_ -= unscaledDelta > 0.0f ? unscaledDelta : 0.0f;
  if (overlay_) overlay_->SetSecondsLeft(left_);
  if (left_ <= 0.0f) Finish(true);
}

void LocalAdService::CloseEarly() {
  if (showing_ == Kind::None) return;
  Log::Info("LocalAdService: advertisement closed early");
  Finish(false);
}

void LocalAdService::Finish(bool watchedToEnd) {
  // Kept in a local because showing_ is cleared before the callbacks need to know which kind
  // ended.
  const Kind kind = showing_;
  showing_ = Kind::None;
  left_ = 0.0f;
  HideOverlay();
  // The callbacks may start the next advertisement, so the state is clear first.
  if (kind == Kind::Rewarded) {
    // The reward is reported before the close, so a listener already knows of it when the close
    // arrives.
    if (watchedToEnd && onRVRewardUser) onRVRewardUser();
    if (onRVClose) onRVClose();
  } else if (kind == Kind::Interstitial) {
    if (onInterClose) onInterClose();
  }
}

void LocalAdService::ShowOverlay() {
  HideOverlay();
  overlay_ = AdOverlay::Create(*this);
  if (overlay_) overlay_->SetSecondsLeft(left_);
}

void LocalAdService::HideOverlay() {
  if (!overlay_) return;
  AdOverlay* overlay = overlay_;
  // Cleared and detached before the object is destroyed, so that the card's OnDestroy doesn't call
  // back into the service.
  overlay_ = nullptr;
  overlay->Detach();
  GameObject& go = overlay->GetGameObject();
  go.SetActive(false);
  go.GetScene().Destroy(go);
}

void LocalAdService::OverlayGone(AdOverlay* overlay) {
  // The comparison keeps a late report from an older card from clearing the pointer to a newer
  // one.
  if (overlay_ == overlay) overlay_ = nullptr;
}

}  // namespace reaper
