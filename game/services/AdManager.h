#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run/RoutineRunner.h"
#include "game/core/SingletonMonoBehavior.h"
#include "game/services/WaitLogEvent.h"

namespace reaper {

// The game's one door to advertisements. Rewarded ones run the caller's
// action 0.1 s after the reward is earned, never when closed early;
// interstitials keep a minimum interval (SDKBundle::GetInterIntervalTime) of
// their own, counted from the last one closing or the last reward. The
// static operations are safe without a scene: they report "not ready".
class AdManager : public SingletonMonoBehavior<AdManager> {
  REAPER_COMPONENT(AdManager)

  static constexpr std::string_view REWARD_AD_COUNT = "PLAYER_AD_COUNT";
  static constexpr std::string_view INTERSTITIAL_AD_COUNT = "PLAYER_INTERSTITIAL_AD_COUNT";

  static bool IsRewardADReady();
  // `done` runs once on success; `failed` when the advertisement fails to show.
  static void ShowRewardAD(const std::string& placement, std::function<void()> done,
                           std::function<void()> failed = nullptr);
  static bool IsInterstitialADReady();
  static void ShowInterstitialAD();
  static bool IsPlaying();

  // Seconds since the last interstitial (or since start).
  float curInterTime = 0.0f;
  // Placement of the rewarded advertisement on screen ("" when none).
  std::string AdName;
  bool isReadyInterTime = false;
  std::function<void()> rewardDoneCallBack;
  std::function<void()> rewardFailedCallBack;
  // Seconds between earning a reward and running its action.
  float delayRewardTime = 0.1f;
  WaitLogEvent interLogEvent{RequestType::Inter};
  WaitLogEvent rewardLogEvent{RequestType::Reward};
  // Counts at which the social network hears of them.
  std::vector<std::int32_t> adCountList{1, 5, 10, 15, 20};
  bool IsPlayingAD = false;

  std::int32_t RewardAdCount() const { return m_rewardAdCount; }
  void SetRewardAdCount(std::int32_t v);
  std::int32_t InterstitialAdCount() const { return m_intertitialAdCount; }
  void SetInterstitialAdCount(std::int32_t v);

  void Update() override;

  // Provider callbacks.
  void OnInterClose();
  void OnRVClose();
  void OnRVRewardUser();
  void OnRVFailedToShow();

 protected:
  void OnSingletonAwake() override;
  void OnSingletonDestroy() override;

 private:
  void DoShowRewardAD(const std::string& placement, std::function<void()> done, std::function<void()> failed);
  void DoShowInterstitialAD();
  void CountMilestone(std::string_view kind, std::int32_t count);
  void RestartInterval();
  // Runs `done` delayRewardTime seconds after the reward; each earned reward
  // waits on its own, so a second one inside the delay loses neither.
  Routine DelayReward(std::function<void()> done);

  std::int32_t m_rewardAdCount = 0;
  std::int32_t m_intertitialAdCount = 0;
  // The delayed reward actions; they end with the facade, as its own routines.
  std::unique_ptr<RoutineRunner> routines_;
};

}  // namespace reaper
