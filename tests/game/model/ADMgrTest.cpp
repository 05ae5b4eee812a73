/*
 * Drives ADMgr with stepped frames and bus messages, covering the gate before interstitial ads and
 * the timed boosts. Each test calls Init before it sends UseAD or TryInterAD, then lets Play move
 * time on. Results are read from the manager, from the messages a BusRecorder caught, or from the
 * number of ads shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFixture.h"
#include "engine/store/PrefStore.h"
#include "game/core/Send.h"
#include "game/model/ADMgr.h"
#include "game/model/ModelAds.h"
#include "support/game/BusRecorder.h"

namespace reaper::test {
namespace {

class ADMgrTest : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    // Readiness follows adLoaded and a show only raises the shown counter, so no real ad is
    // needed. Both hooks capture this fixture, which is why TearDown resets them before the
    // fixture is gone.
    ModelAds::readyOverride = [this] { return adLoaded; };
    ModelAds::showOverride = [this] { ++shown; };
  }
  void TearDown() override {
    ModelAds::Reset();
    ModelFixture::TearDown();
  }
  static void Play(float seconds, float dt = 0.5f) {
    // Both step sizes in use, 0.5 and 1, are exact in a float, so t gathers no rounding error: 179
    // s at 0.5 is exactly 358 updates.
    for (float t = 0; t < seconds; t += dt) {
      Frame(dt);
      ADMgr::Instance().Update();
    }
  }
  static void Use(bool start, ADType type) { Send::SendMsg(SendType::UseAD, {MsgValue(start), MsgValue(type)}); }
  // The payloads of RefreshADCount as "type:seconds".
  static std::vector<std::string> Counters(const BusRecorder& bus) {
    std::vector<std::string> out;
    for (const auto& m : bus.Messages())
      if (m.type == SendType::RefreshADCount)
        out.push_back(std::to_string(m.payload.at(0).AsInt()) + ":" + std::to_string(m.payload.at(1).AsFloat()));
    return out;
  }
  bool adLoaded = true;
  int shown = 0;
};

TEST_F(ADMgrTest, InterstitialGateWaitsLongerOnTheVeryFirstRun) {
  struct Run {
    const char* name;
    float gate;
  };
  for (const Run run : {Run{"first run", 180.0f}, Run{"later run", 60.0f}}) {
    SCOPED_TRACE(run.name);
    Restart();  // the store is kept: the first run consumed the flag
    shown = 0;
    ADMgr::Instance().Init();
    // The fallback of -1 would count as true, so this passes only if Init has stored a 0.
    EXPECT_FALSE(PrefStore::Current().GetInt("IS_FIRST_GAME", -1));
    Play(run.gate - 1.0f);
    Send::SendMsg(SendType::TryInterAD, Send::Empty());  // a grave bought before the gate opens
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(ADMgr::Instance().canInterAD());
    Play(1.0f);
    EXPECT_TRUE(ADMgr::Instance().canInterAD());
    Send::SendMsg(SendType::TryInterAD, Send::Empty());
    Send::SendMsg(SendType::TryInterAD, Send::Empty());  // stays open; the facade paces them
    EXPECT_EQ(shown, 2);
    // An open gate is not enough: without a loaded ad the request shows nothing and the count
    // stays at 2.
    adLoaded = false;
    Send::SendMsg(SendType::TryInterAD, Send::Empty());
    EXPECT_EQ(shown, 2);
    adLoaded = true;
  }
}

TEST_F(ADMgrTest, ABoostCountsDownEveryFrameAndAnnouncesItsEnd) {
  ADMgr::Instance().Init();
  Use(true, ADType::DoubleGain);
  EXPECT_TRUE(ADMgr::Instance().doubleGainInUse());
  BusRecorder bus;
  // A boost lasts 300 s, so 299 frames of one second give 299 counters and leave one second to
  // run.
  Play(299.0f, 1.0f);
  EXPECT_EQ(bus.Count(SendType::RefreshADCount), 299);
  EXPECT_EQ(bus.Count(SendType::UseAD), 0);
  bus.Clear();
  Play(1.0f, 1.0f);
  ASSERT_EQ(bus.Messages().size(), 2u);
  EXPECT_EQ(bus.Messages()[0].type, SendType::UseAD);  // announced, then the last count
  EXPECT_FALSE(bus.Messages()[0].payload.at(0).AsBool());
  EXPECT_EQ(bus.Messages()[0].payload.at(1).AsEnum<ADType>(), ADType::DoubleGain);
  EXPECT_EQ(Counters(bus), (std::vector<std::string>{"0:0.000000"}));
  EXPECT_FALSE(ADMgr::Instance().doubleGainInUse());
  bus.Clear();
  Play(5.0f, 1.0f);
  EXPECT_TRUE(bus.Messages().empty());
}

TEST_F(ADMgrTest, StartingARunningBoostAgainRestartsItAtFullLength) {
  ADMgr::Instance().Init();
  Use(true, ADType::Speed);
  Play(250.0f, 1.0f);
  EXPECT_FLOAT_EQ(ADMgr::Instance().TimeLeft(ADType::Speed), 50.0f);
  Use(true, ADType::Speed);
  // The new start replaces the 50 s that were left instead of adding to them.
  EXPECT_FLOAT_EQ(ADMgr::Instance().TimeLeft(ADType::Speed), 300.0f);  // not 350
  Use(false, ADType::Speed);
  EXPECT_FALSE(ADMgr::Instance().speedInUse());
  EXPECT_FLOAT_EQ(ADMgr::Instance().TimeLeft(ADType::Speed), 0.0f);
}

TEST_F(ADMgrTest, CountersOfSeveralBoostsComeInTheirFixedOrder) {
  ADMgr::Instance().Init();
  Use(true, ADType::Bat);
  Use(true, ADType::DoubleGain);
  Use(true, ADType::Speed);
  BusRecorder bus;
  Play(1.0f, 1.0f);
  // Bat was started first, yet the counters come by ascending type number, with DoubleGain as 0.
  EXPECT_EQ(Counters(bus), (std::vector<std::string>{"0:299.000000", "1:299.000000", "2:299.000000"}));
  Send::SendMsg(SendType::ChangeWorld, Send::Empty());
  EXPECT_FALSE(ADMgr::Instance().batInUse());
  // Changing the world ends the bat but puts its time back to 300, whereas UseAD with false leaves
  // 0. TimeLeft alone therefore doesn't tell whether a boost runs; batInUse does.
  EXPECT_FLOAT_EQ(ADMgr::Instance().TimeLeft(ADType::Bat), 300.0f);
}

TEST_F(ADMgrTest, ARestartEndsEveryBoost) {
  ADMgr::Instance().Init();
  Use(true, ADType::Bat);
  Restart();
  ADMgr::Instance().Init();
  EXPECT_FALSE(ADMgr::Instance().batInUse());
  EXPECT_FLOAT_EQ(ADMgr::Instance().TimeLeft(ADType::Bat), 300.0f);
}

}  // namespace
}  // namespace reaper::test
