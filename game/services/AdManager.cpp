/*
 * Connects the game's requests for advertisements with the service that plays them. Static calls
 * go to the live instance, which starts a show, and the hooks set in OnSingletonAwake bring the
 * outcome back. One set of reward callbacks is held at a time, from the show until the reward or
 * the failure. Update advances the interval that holds back interstitials, and both a closed
 * interstitial and a paid reward start that interval again.
 */
#include "game/services/AdManager.h"

#include <algorithm>
#include <climits>

#include "engine/base/Log.h"
#include "engine/run/RoutineRunner.h"
#include "engine/run/Time.h"
#include "game/core/LocalSave.h"
#include "game/services/LocalAdService.h"
#include "game/services/SDKBundle.h"

namespace reaper {

bool AdManager::IsRewardADReady() { return Instance() && SDKBundle::AdService().IsRewardedReady(); }

bool AdManager::IsInterstitialADReady() { return Instance() && SDKBundle::AdService().IsInterstitialReady(); }

bool AdManager::IsPlaying() { return HasInstance() && Instance()->IsPlayingAD; }

void AdManager::ShowRewardAD(const std::string& placement, std::function<void()> done, std::function<void()> failed) {
  if (AdManager* self = Instance()) {
    self->DoShowRewardAD(placement, std::move(done), std::move(failed));
    return;
  }
  Log::Error("AdManager: no scene; rewarded advertisement " + placement + " not shown");
}

void AdManager::ShowInterstitialAD() {
  if (AdManager* self = Instance()) {
    self->DoShowInterstitialAD();
    return;
  }
  Log::Error("AdManager: no scene; interstitial not shown");
}

// Loading curInterTime with the full interval lets the next Update find it elapsed, so the first
// interstitial need not wait for it. The hooks capture this, which is why OnSingletonDestroy has
// to clear them.
void AdManager::OnSingletonAwake() {
  m_rewardAdCount = LocalSave::GetInt(REWARD_AD_COUNT, 0);
  m_intertitialAdCount = LocalSave::GetInt(INTERSTITIAL_AD_COUNT, 0);
  curInterTime = SDKBundle::GetInterIntervalTime();
  LocalAdService& service = SDKBundle::AdService();
  service.onInterClose = [this] { OnInterClose(); };
  service.onRVClose = [this] { OnRVClose(); };
  service.onRVRewardUser = [this] { OnRVRewardUser(); };
  service.onRVFailedToShow = [this] { OnRVFailedToShow(); };
}

// The runner goes first because DelayReward works on this object's members.
void AdManager::OnSingletonDestroy() {
  routines_.reset();
  // The scene may go after the bundle (tests reset it); nothing to unhook then.
  if (!SDKBundle::HasAdService()) return;
  LocalAdService& service = SDKBundle::AdService();
  service.onInterClose = nullptr;
  service.onRVClose = nullptr;
  service.onRVRewardUser = nullptr;
  service.onRVFailedToShow = nullptr;
}

void AdManager::SetRewardAdCount(std::int32_t v) {
  m_rewardAdCount = v;
  LocalSave::SetInt(REWARD_AD_COUNT, v);
}

void AdManager::SetInterstitialAdCount(std::int32_t v) {
  m_intertitialAdCount = v;
  LocalSave::SetInt(INTERSTITIAL_AD_COUNT, v);
}

// When no advertisement is ready, neither callback is kept or called; a caller that has to know
// can ask IsRewardADReady beforehand.
void AdManager::DoShowRewardAD(const std::string& placement, std::function<void()> done, std::function<void()> failed) {
  SDKBundle::TrackEvent("ad_" + placement + "_Reward_BtnClick");
  if (SDKBundle::AdService().IsRewardedReady()) {
    // Everything is set before ShowRewarded, so a hook that fires during that call finds its name
    // and callbacks. Setting IsPlayingAD afterwards could undo the false written by
    // OnRVFailedToShow.
    AdName = placement;
    rewardDoneCallBack = std::move(done);
    rewardFailedCallBack = std::move(failed);
    SDKBundle::TrackEvent("ad_" + placement + "_Reward_Showed");
    SDKBundle::TrackEvent("ad_aa_Reward_Showed:ad_" + placement + "_Reward_Showed");
    IsPlayingAD = true;
    SDKBundle::AdService().ShowRewarded(placement);
    return;
  }
  if (rewardLogEvent.IsReadyLogEvent()) {
    rewardLogEvent.AddDelayTime();
    SDKBundle::TrackEvent("ad_Total_Reward_Not_Load");
    SDKBundle::TrackEvent("ad_" + placement + "_Reward_Not_Load");
  }
}

void AdManager::DoShowInterstitialAD() {
  if (!isReadyInterTime) {
    Log::Info("AdManager: interstitial skipped, " + std::to_string(curInterTime) + " of " +
              std::to_string(SDKBundle::GetInterIntervalTime()) + " s since the last one");
    return;
  }
  if (SDKBundle::AdService().IsInterstitialReady()) {
    IsPlayingAD = true;
    SDKBundle::AdService().ShowInterstitial();
    // The count stops at INT_MAX, as adding one more would overflow a signed int.
    if (m_intertitialAdCount < INT_MAX) SetInterstitialAdCount(m_intertitialAdCount + 1);
    CountMilestone("Interstitial", m_intertitialAdCount);
    // Restarted here and again in OnInterClose, so the full wait counts from the close and not
    // from the start of the show.
    RestartInterval();
    return;
  }
  if (interLogEvent.IsReadyLogEvent()) {
    interLogEvent.AddDelayTime();
    SDKBundle::TrackEvent("ad_Total_Interstitial_Not_Load");
  }
}

void AdManager::RestartInterval() {
  curInterTime = 0.0f;
  isReadyInterTime = false;
}

// Reports only counts found in adCountList. If 10 is listed, the tenth reward sends
// "ad_Reward_Count_10" and the eleventh sends nothing.
void AdManager::CountMilestone(std::string_view kind, std::int32_t count) {
  if (std::find(adCountList.begin(), adCountList.end(), count) == adCountList.end()) return;
  SDKBundle::TrackSocialEvent("ad_" + std::string(kind) + "_Count_" + std::to_string(count));
}

void AdManager::Update() {
  const float dt = Time::DeltaTime();
  interLogEvent.Update(dt);
  rewardLogEvent.Update(dt);
  // Time is gathered only while waiting. Once the interval has passed, the flag stays set and the
  // counter rests at 0 until RestartInterval.
  if (!isReadyInterTime) {
    curInterTime += dt;
    if (curInterTime >= SDKBundle::GetInterIntervalTime()) {
      curInterTime = 0.0f;
      isReadyInterTime = true;
    }
  }
  SDKBundle::AdService().Update(Time::UnscaledDeltaTime());
}

// Takes done by value so that the coroutine owns it across the wait; a reference would dangle once
// OnRVRewardUser returns.
Routine AdManager::DelayReward(std::function<void()> done) {
  co_await WaitForSeconds(delayRewardTime);
  if (done) done();
  RestartInterval();  // no interstitial right after a reward
}

void AdManager::OnInterClose() {
  IsPlayingAD = false;
  RestartInterval();
}

// Leaves the pending callbacks alone, so a reward reported after the close still finds them.
void AdManager::OnRVClose() { IsPlayingAD = false; }

// AdName is cleared only after the event that needs it. The callbacks are moved out and reset
// before done can run, so a new show started from done keeps the pair it sets. The runner is
// created on the first reward that has a frame loop and then reused.
void AdManager::OnRVRewardUser() {
  // A damaged store may hold the largest int; the count stops there.
  if (m_rewardAdCount < INT_MAX) SetRewardAdCount(m_rewardAdCount + 1);
  CountMilestone("Reward", m_rewardAdCount);
  SDKBundle::TrackEvent("ad_" + AdName + "_Reward_Done");
  AdName.clear();
  std::function<void()> done = std::move(rewardDoneCallBack);
  rewardDoneCallBack = nullptr;
  rewardFailedCallBack = nullptr;
  if (!routines_) {
    if (!Engine::Current()) {
      // A bare scene has no frames to wait through; the reward is not lost.
      Log::Warning("AdManager: no frame loop; the reward is paid without its delay");
      if (done) done();
      RestartInterval();
      return;
    }
    routines_ = std::make_unique<RoutineRunner>();
  }
  routines_->Start(DelayReward(std::move(done)));
}

// Calls failed last, when the old state is already gone, so it may ask for another advertisement.
// The reward count and the interstitial interval stay as they were.
void AdManager::OnRVFailedToShow() {
  SDKBundle::TrackEvent("ad_" + AdName + "_Reward_FailedShow");
  // The provider sends no close after a failed show, so nothing is on screen.
  IsPlayingAD = false;
  std::function<void()> failed = std::move(rewardFailedCallBack);
  rewardFailedCallBack = nullptr;
  rewardDoneCallBack = nullptr;
  if (failed) failed();
}

}  // namespace reaper
