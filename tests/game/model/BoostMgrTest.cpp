/*
 * Checks when the flying reward is offered and what a save writes for the boosts. Start stores the
 * tutorial flag before the managers initialise, Play steps the clock, and the offers are counted
 * as ShowFlyReward messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModelFixture.h"
#include "engine/store/PrefStore.h"
#include "game/core/Send.h"
#include "game/model/BoostMgr.h"
#include "game/model/GuideMgr.h"
#include "support/game/BusRecorder.h"

namespace reaper::test {
namespace {

class FlyClockTest : public ModelFixture {
 protected:
  void Start(bool tutorial) {
    PrefStore::Current().SetInt("IS_GUIDE", tutorial ? 1 : 0);
    GuideMgr::Instance().Init();
    BoostMgr::Instance().Init();
  }
  static void Play(int seconds) {
    // Four frames of 0.25 s make a second; the step is exact in binary, so the sixty-second edge
    // can't drift.
    for (int i = 0; i < seconds * 4; ++i) {
      Frame(0.25f);
      BoostMgr::Instance().Update();
    }
  }
};

TEST_F(FlyClockTest, AnOfferComesSixtySecondsAfterTheLastOneWentAway) {
  Start(false);
  BusRecorder bus;
  Play(59);
  EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 0);
  Play(1);
  EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 1);
  EXPECT_TRUE(BoostMgr::Instance().IsShowFly);
  Play(200);  // out and untapped: the clock waits for it
  EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 1);
  // The wait starts afresh here: none of the 200 s spent with the offer out count towards the next
  // one.
  Send::SendMsg(SendType::HideFlyReward, Send::Empty());
  Play(59);
  EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 1);
  Play(1);
  EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 2);
}

TEST_F(FlyClockTest, NoOfferWhileTheTutorialRuns) {
  Start(true);
  BusRecorder bus;
  Play(600);
  EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 0);
  // The clock stands still during the tutorial, so no saved-up time can trigger an offer right
  // after it.
  EXPECT_FLOAT_EQ(BoostMgr::Instance().curShowFlyTime, 0.0f);
}

TEST_F(FlyClockTest, SavePointStampsEveryBoostKind) {
  Start(false);
  Send::SendMsg(SendType::SaveGame, Send::Empty());
  const std::string now = std::to_string(kStart);
  EXPECT_EQ(PrefStore::Current().GetString("BoostLastTime_Boost_x2"), now);
  EXPECT_EQ(PrefStore::Current().GetString("BoostLastTime_Boost_x1000"), now);
}

}  // namespace
}  // namespace reaper::test
