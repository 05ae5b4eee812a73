/*
 * Tests advertisements from the request to the payout, along with the counters, the analytics
 * lines and the parsing of the service settings. A local ad service shows an overlay in the
 * engine's scene, and the tests move time on by stepping that engine. A reward is counted when the
 * advertisement ends, and its action runs a tenth of a second later. Most checks combine the
 * callback count, the saved counters and the events written to the log file. The settings, the
 * folder and the engine must be in place before the services start.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "engine/scene/Scene.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LocalSave.h"
#include "game/core/Singleton.h"
#include "game/core/Util.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/LocalAdService.h"
#include "game/services/SDKBundle.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

class AdManagerTest : public ::testing::Test {
 protected:
  // Clears what earlier tests left in the shared store and services first. The settings and save
  // folder come before Init, and so does the engine, whose scene holds the ad facade.
  void SetUp() override {
    PrefStore::Current().OpenInMemory();
    SDKBundle::ResetForTests();
    SDKBundle::SetSaveFolder(dir.Path());
    Configure(true, true, 1.0f);
    engine = std::make_unique<Engine>();
    SDKBundle::Init();
  }
  // The engine goes first, while the services its scene may still use exist. The folder is then
  // detached before the temporary directory is deleted, and the shared store is left empty.
  void TearDown() override {
    engine.reset();
    SDKBundle::ResetForTests();
    SDKBundle::SetSaveFolder({});
    SingletonRegistry::DestroyAllForTests();
    PrefStore::Current().OpenInMemory();
  }
  // Both kinds of advertisement get the same length, and the interstitial interval is always 30
  // seconds. Tests may call it again after SetUp; the new values apply to the advertisements they
  // show next.
  void Configure(bool rewardedReady, bool interReady, float seconds) {
    SDKBundle::Settings s;
    s.interIntervalTime = 30.0f;
    s.ads.rewardedReady = rewardedReady;
    s.ads.interstitialReady = interReady;
    s.ads.rewardedSeconds = s.ads.interstitialSeconds = seconds;
    SDKBundle::SetSettings(s);
  }
  AdManager& Ads() { return *AdManager::Instance(); }
  void Run(double seconds) { engine->RunFor(seconds); }

  // "sdk/event" of every line written so far, in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json j = nlohmann::json::parse(line);
      out.push_back(j.at("sdk").get<std::string>() + "/" + j.at("event").get<std::string>());
    }
    return out;
  }
  // Reads the whole log again for each count and compares full names, so ad_Reward_Count_1 does
  // not match a longer name that starts the same way.
  int CountEvent(const std::string& e) const {
    int n = 0;
    for (const auto& x : Events()) n += x == e;
    return n;
  }

  test::TempDir dir;
  std::unique_ptr<Engine> engine;
  int done = 0;
};

TEST_F(AdManagerTest, RewardArrivesATenthOfASecondAfterTheAdAndHoldsBackInterstitials) {
  Run(0.1);  // the facade's first frames: the interstitial interval has "passed"
  ASSERT_TRUE(Ads().isReadyInterTime);
  ASSERT_TRUE(AdManager::IsRewardADReady());
  // The request logs three events at once: the click, the show, and a combined show event that
  // carries the placement's own event name as its value.
  AdManager::ShowRewardAD("AD_evil", [this] { ++done; });
  EXPECT_TRUE(AdManager::IsPlaying());
  EXPECT_NE(engine->GetScene().Find("advertisement"), nullptr);
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"analytics/ad_AD_evil_Reward_BtnClick", "analytics/ad_AD_evil_Reward_Showed",
                                      "analytics/ad_aa_Reward_Showed:ad_AD_evil_Reward_Showed"}));
  // One frame more than the advertisement's second, so rounding in the frame steps cannot leave it
  // open.
  Run(1.0 + 1.0 / 60);  // the overlay's second is over: the reward is earned
  EXPECT_FALSE(AdManager::IsPlaying());
  // The reward is already counted and saved while its action still waits.
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Ads().RewardAdCount(), 1);
  EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT", 0), 1);
  EXPECT_EQ(CountEvent("analytics/ad_AD_evil_Reward_Done"), 1);
  EXPECT_EQ(CountEvent("social/ad_Reward_Count_1"), 1);
  Run(0.1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Ads().isReadyInterTime);  // the interval restarted with the reward

  test::LogCapture log;
  Run(1.0);
  // Only about a second has passed since the reward and the interval is 30, so this request must
  // be skipped and not counted.
  AdManager::ShowInterstitialAD();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "interstitial skipped")) << log.Dump();
  EXPECT_EQ(Ads().InterstitialAdCount(), 0);
  Run(1.0);
  EXPECT_EQ(done, 1);  // runs once
}

// Measures the delay itself by noting the engine time of both moments; -1 means not yet reached.
TEST_F(AdManagerTest, TheActionWaitsATenthOfASecondFromTheReward) {
  Configure(true, true, 0.5f);
  double rewardedAt = -1.0;
  double doneAt = -1.0;
  AdManager::ShowRewardAD("Offline", [&] { doneAt = Time::Now(); });
  // The limit of 120 frames, about two seconds, ends the loop if the action never runs. Half a
  // second of advertisement plus the delay fits well within it.
  for (int frame = 0; frame < 120 && doneAt < 0.0; ++frame) {
    engine->Step();
    // The count can only be seen between steps, so the time noted is that of the frame in which
    // the reward arrived.
    if (rewardedAt < 0.0 && Ads().RewardAdCount() == 1) rewardedAt = Time::Now();
  }
  ASSERT_GE(rewardedAt, 0.0);
  ASSERT_GE(doneAt, 0.0);
  EXPECT_GE(doneAt - rewardedAt, 0.1 - 1e-4);
  // The action runs on the first frame at or after 0.1 s, so it may be late by one frame: up to
  // about 0.117 s. The 1e-4 absorbs rounding.
  EXPECT_LT(doneAt - rewardedAt, 0.1 + 1.0 / 60 + 1e-4);
}

TEST_F(AdManagerTest, TwoRewardsEarnedWithinTheDelayBothPayOut) {
  Configure(true, true, 0.0f);
  int first = 0, second = 0;
  AdManager::ShowRewardAD("AD_evil", [&] { ++first; });
  engine->Step();  // the instant advertisement ends: the first reward waits its 0.1 s
  ASSERT_EQ(Ads().RewardAdCount(), 1);
  // Asked for while the first action is still waiting. With room for a single waiting action, this
  // one would replace it and the first reward would be lost.
  AdManager::ShowRewardAD("TipGift", [&] { ++second; });
  engine->Step();
  ASSERT_EQ(Ads().RewardAdCount(), 2);
  Run(0.5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(AdManagerTest, ClosingEarlyGrantsNothing) {
  AdManager::ShowRewardAD("Offline", [this] { ++done; });
  // Halfway through the one-second advertisement, before the reward is earned.
  Run(0.5);
  GameObject* overlay = engine->GetScene().Find("advertisement");
  ASSERT_NE(overlay, nullptr);
  Button* close = Util::GetChildControl<Button>(overlay, "Root/btnClose");
  ASSERT_NE(close, nullptr);
  close->Press();
  // Long enough for both the rest of the advertisement and the payout delay, so a late reward
  // would show up here.
  Run(2.0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Ads().RewardAdCount(), 0);
  EXPECT_FALSE(AdManager::IsPlaying());
  EXPECT_EQ(CountEvent("analytics/ad_Offline_Reward_Done"), 0);
  EXPECT_EQ(engine->GetScene().Find("advertisement"), nullptr);
}

TEST_F(AdManagerTest, AnAbsurdLengthShowsOnTheCardWithoutOverflow) {
  // Far beyond the range of an int, so the length has to be limited before it is turned into whole
  // seconds for display.
  Configure(true, true, 1e20f);
  AdManager::ShowRewardAD("Offline", [this] { ++done; });
  Run(0.1);
  GameObject* overlay = engine->GetScene().Find("advertisement");
  ASSERT_NE(overlay, nullptr);
  Text* seconds = Util::GetChildControl<Text>(overlay, "Root/txtTime");
  ASSERT_NE(seconds, nullptr);
  EXPECT_EQ(seconds->GetText(), "1000000000 s");
}

TEST_F(AdManagerTest, NotLoadedEventsAreThrottledButClicksAreNot) {
  Configure(false, false, 1.0f);
  // Requests at 0, 1 and 2 seconds: each is a click, but only the first may report that nothing
  // was loaded.
  for (int i = 0; i < 3; ++i) {
    AdManager::ShowRewardAD("TipGift", [this] { ++done; });
    Run(1.0);
  }
  EXPECT_EQ(CountEvent("analytics/ad_TipGift_Reward_BtnClick"), 3);
  EXPECT_EQ(CountEvent("analytics/ad_Total_Reward_Not_Load"), 1);
  EXPECT_EQ(CountEvent("analytics/ad_TipGift_Reward_Not_Load"), 1);
  Run(2.5);  // five seconds after the first
  // About 5.5 seconds after the first report, so the throttle has expired and a second one is
  // written.
  AdManager::ShowRewardAD("TipGift", [this] { ++done; });
  EXPECT_EQ(CountEvent("analytics/ad_Total_Reward_Not_Load"), 2);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(AdManager::IsPlaying());

  AdManager::ShowInterstitialAD();
  // Follows at once with no frame between, so the throttle must swallow its report.
  AdManager::ShowInterstitialAD();
  EXPECT_EQ(CountEvent("analytics/ad_Total_Interstitial_Not_Load"), 1);
  EXPECT_EQ(Ads().InterstitialAdCount(), 0);
}

TEST_F(AdManagerTest, MilestonesAtOneFiveTenFifteenTwenty) {
  Configure(true, true, 0.0f);
  // Starts at 3 so that the three rewards bring the count to 4, 5 and 6, with a single milestone
  // in the middle.
  Ads().SetRewardAdCount(3);
  for (int i = 0; i < 3; ++i) {
    AdManager::ShowRewardAD("Reset_Floor", [this] { ++done; });
    // Covers the instant advertisement and the 0.1 s delay, so each action has run before the next
    // request.
    Run(0.25);
  }
  EXPECT_EQ(done, 3);
  EXPECT_EQ(Ads().RewardAdCount(), 6);
  EXPECT_EQ(CountEvent("social/ad_Reward_Count_4"), 0);
  EXPECT_EQ(CountEvent("social/ad_Reward_Count_5"), 1);
  EXPECT_EQ(CountEvent("social/ad_Reward_Count_6"), 0);
}

TEST_F(AdManagerTest, InterstitialsKeepTheirIntervalFromClosing) {
  Configure(true, true, 2.0f);
  // Lets the facade run its first frames, after which an interstitial is allowed without waiting
  // out the interval.
  Run(0.05);
  AdManager::ShowInterstitialAD();
  EXPECT_TRUE(AdManager::IsPlaying());
  // An interstitial counts as soon as it is shown, unlike a reward, which counts when it is
  // earned.
  EXPECT_EQ(Ads().InterstitialAdCount(), 1);
  EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT", 0), 1);
  EXPECT_EQ(CountEvent("social/ad_Interstitial_Count_1"), 1);
  Run(2.1);  // closed after its two seconds
  EXPECT_FALSE(AdManager::IsPlaying());
  Run(29.0);  // 29 s after closing: too early
  AdManager::ShowInterstitialAD();
  EXPECT_EQ(Ads().InterstitialAdCount(), 1);
  // Brings the time since closing from about 29.1 to 30.2 seconds, past the interval. Counted from
  // the opening, the earlier request would have come after 31 seconds and been let through.
  Run(1.1);
  AdManager::ShowInterstitialAD();
  EXPECT_EQ(Ads().InterstitialAdCount(), 2);
}

TEST_F(AdManagerTest, CountersSurviveARestart) {
  Ads().SetRewardAdCount(7);
  Ads().SetInterstitialAdCount(2);
  // Only the store carries the counts across, as the new engine gets a new facade.
  engine.reset();  // the facade goes with its scene
  engine = std::make_unique<Engine>();
  EXPECT_EQ(Ads().RewardAdCount(), 7);
  EXPECT_EQ(Ads().InterstitialAdCount(), 2);
}

TEST_F(AdManagerTest, CountersFromADamagedStoreStopAtTheLargestInt) {
  // The counts are written while no facade exists, so the one in the next engine starts from them.
  engine.reset();
  LocalSave::SetInt("PLAYER_AD_COUNT", std::numeric_limits<std::int32_t>::max());
  LocalSave::SetInt("PLAYER_INTERSTITIAL_AD_COUNT", std::numeric_limits<std::int32_t>::max());
  engine = std::make_unique<Engine>();
  Configure(true, true, 0.0f);
  SDKBundle::Init();
  Run(0.05);
  AdManager::ShowInterstitialAD();
  // Adding one to the largest int would be undefined behaviour, so the count has to stay where it
  // is while the advertisement still runs.
  EXPECT_TRUE(AdManager::IsPlaying());  // shown, and counted without overflow
  Run(0.1);
  AdManager::ShowRewardAD("Offline", [this] { ++done; });
  Run(0.5);
  // A full counter must not cost the player the reward.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Ads().RewardAdCount(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Ads().InterstitialAdCount(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(AdManagerTest, CustomEventsJoinTheirValues) {
  SDKBundle::TrackCustomEvent("Unlock_grave", {MsgValue(1), MsgValue(4)});
  test::LogCapture log;
  // Five values are over the limit and log an error, yet the event is still written with all of
  // them.
  SDKBundle::TrackCustomEvent("Five", {MsgValue(1), MsgValue(2), MsgValue(3), MsgValue(4), MsgValue(true)});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "More than  4 events count, please use other methods!")) << log.Dump();
  // Each type has its own text form: the float must read 0.3 without the digits that widening to
  // double would show, and 1 << 40 needs 64 bits. The bool above is written as True.
  SDKBundle::TrackCustomEvent("Mixed", {MsgValue(0.3f), MsgValue(2.5), MsgValue(std::int64_t{1} << 40)});
  EXPECT_EQ(Events(), (std::vector<std::string>{"analytics/Unlock_grave:1:4", "analytics/Five:1:2:3:4:True",
                                                "analytics/Mixed:0.3:2.5:1099511627776"}));
}

TEST(AdManagerBareSceneTest, ARewardWithoutAFrameLoopIsStillPaid) {
  PrefStore::Current().OpenInMemory();
  SDKBundle::ResetForTests();
  int paid = 0;
  {
    // A scene alone, with no engine to step it. It ends with the block, before the services and
    // singletons are reset.
    Scene scene;
    AdManager* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    AdManager::ShowRewardAD("Offline", [&] { ++paid; });
    // Nothing can count down the tenth of a second here, so the action must run inside this call.
    ads->OnRVRewardUser();  // the provider's callback, with no engine to wait in
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ads->RewardAdCount(), 1);
  }
  SDKBundle::ResetForTests();
  SingletonRegistry::DestroyAllForTests();
  PrefStore::Current().OpenInMemory();
}

TEST(AdServiceSettingsTest, ParseWords) {
  struct Case {
    const char* text;
    bool rewarded, inter;
    float rewardedSeconds, interSeconds;
  };
  // Words apply from left to right over the defaults of 5 and 3 seconds. "absent" switches both
  // kinds off and a later "rewarded=ready" brings one back; "seconds" sets both lengths. Blanks
  // around names and values are ignored. A negative or too large number leaves the default in
  // place.
  const Case cases[] = {
      {"", true, true, 5, 3},
      {"absent", false, false, 5, 3},
      {"instant", true, true, 0, 0},
      {"absent,rewarded=ready", true, false, 5, 3},
      {" interstitial = absent , seconds=1.5", true, false, 1.5f, 1.5f},
      {"rewarded_seconds=8,interstitial_seconds=0", true, true, 8, 0},
      {"seconds=-1,bogus,rewarded=maybe", true, true, 5, 3},  // bad words are skipped
      {"rewarded_seconds=1e39", true, true, 5, 3},            // beyond a float
  };
  for (const Case& c : cases) {
    const AdServiceSettings s = AdServiceSettings::Parse(c.text);
    EXPECT_EQ(s.rewardedReady, c.rewarded) << c.text;
    EXPECT_EQ(s.interstitialReady, c.inter) << c.text;
    EXPECT_FLOAT_EQ(s.rewardedSeconds, c.rewardedSeconds) << c.text;
    EXPECT_FLOAT_EQ(s.interstitialSeconds, c.interSeconds) << c.text;
  }
}

TEST(AnalyticsLogTest, WithoutAFolderNothingIsWrittenAndNothingFails) {
  SDKBundle::SetSaveFolder({});
  // The counter is shared by the whole process and other tests add to it, so only the difference
  // is checked. The event is counted even though there is no file to write it to.
  const long long before = AnalyticsLog::EventCount();
  SDKBundle::TrackEvent("x");
  EXPECT_EQ(AnalyticsLog::EventCount(), before + 1);
  EXPECT_TRUE(AnalyticsLog::FilePath().empty());
}

}  // namespace
}  // namespace reaper
