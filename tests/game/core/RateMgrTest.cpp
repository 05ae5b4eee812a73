/*
 * Checks which upgrade messages make the rating manager ask for its window. A ShowRate message
 * carries a line and a level, RateMgr hears it once InitMsg has run, and the opener set by the
 * fixture only counts the calls. The last test goes straight to the native hook.
 */
#include <gtest/gtest.h>

#include "game/core/RateMgr.h"
#include "game/core/RatePlugin.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "support/LogCapture.h"

namespace reaper {
namespace {

class RateMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RateMgr::SetWindowOpener([this] { ++opened; });
    RateMgr::Instance().InitMsg();
  }
  void TearDown() override {
    // The opener captures this fixture, so it is removed before the fixture goes away.
    RateMgr::SetWindowOpener(nullptr);
    SingletonRegistry::DestroyAllForTests();
  }
  static void Upgrade(int line, int level) { Send::SendMsg(SendType::ShowRate, {MsgValue(line), MsgValue(level)}); }
  int opened = 0;
};

TEST_F(RateMgrTest, OnlyTheFirstGraveReachingLevelFiveAsks) {
  struct Case {
    int line;
    int level;
    bool asks;
  };
  // Both numbers must match exactly; 11 and 25 would slip through a looser comparison.
  const Case cases[] = {
      {1, 4, false}, {1, 5, true}, {1, 6, false}, {2, 5, false}, {11, 5, false}, {1, 25, false},
  };
  for (const Case& c : cases) {
    opened = 0;
    Upgrade(c.line, c.level);
    EXPECT_EQ(opened, c.asks ? 1 : 0) << "line " << c.line << " level " << c.level;
  }
  // After a prestige reset the grave climbs through 5 again and asks again.
  opened = 0;
  // The first climb passes 5 once and the second once more, which makes two: having asked before
  // does not block asking again.
  for (int lv = 2; lv <= 25; ++lv) Upgrade(1, lv);
  for (int lv = 2; lv <= 6; ++lv) Upgrade(1, lv);
  EXPECT_EQ(opened, 2);
}

TEST_F(RateMgrTest, ClearMsgStopsListening) {
  RateMgr::Instance().ClearMsg();
  Upgrade(1, 5);
  EXPECT_EQ(opened, 0);
  RateMgr::Instance().InitMsg();
  RateMgr::Instance().InitMsg();  // a second registration is not a second handler
  Upgrade(1, 5);
  EXPECT_EQ(opened, 1);
}

TEST_F(RateMgrTest, ShortPayloadIsLoggedNotRead) {
  test::LogCapture log;
  Send::SendMsg(SendType::ShowRate, {MsgValue(1)});
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ShowRate needs")) << log.Dump();
}

TEST_F(RateMgrTest, ShowRateReachesTheNativeHook) {
  test::LogCapture log;
  // The request count is static, so only its change is checked.
  const int before = RatePlugin::RequestCount();
  RateMgr::ShowRate();
  EXPECT_EQ(RatePlugin::RequestCount(), before + 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "ShowRate")) << log.Dump();
}

}  // namespace
}  // namespace reaper
