#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/base/Random.h"
#include "engine/scene/Resources.h"
#include "game/core/ColorMgr.h"
#include "game/core/NotationSetting.h"
#include "game/core/RefDataMgr.h"
#include "game/core/RefUnits.h"
#include "game/core/Singleton.h"
#include "game/core/ToolMgr.h"
#include "support/LogCapture.h"

namespace reaper {
namespace {

// The shipped units table: K, M, B, T, then aa, ab, ...
class ToolMgrTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Resources::SetRoot(REAPER_ASSETS_DIR);
    RefDataMgr::Instance().InitBasic();
  }
  static void TearDownTestSuite() { SingletonRegistry::DestroyAllForTests(); }
};

TEST_F(ToolMgrTest, ACNumShortForms) {
  struct Case {
    double num;
    bool getFloat;
    const char* text;
  };
  const Case cases[] = {
      {0, false, "0"},
      {999, false, "999"},
      {999.5, false, "1000"},  // rounds up below the limit: no suffix
      {12.34, true, "12.3"},
      {12.34, false, "12"},
      {0.05, true, "0.1"},  // half away from zero
      {-3.5, false, "-4"},
      {-0.2, false, "0"},
      {1000, false, "1K"},
      {1234, false, "1.23K"},
      {1500, false, "1.5K"},
      {12340, false, "12.34K"},
      {123456, false, "123.5K"},
      {123956, false, "124K"},
      {123045, false, "123K"},
      {1000000, false, "1M"},
      {1005, false, "1.01K"},  // 1.00499999... is 1.00500000000000 at 15 digits
      {1004, false, "1K"},
      {999999, false, "1000K"},  // the reduction stops at 999.999, before rounding
      {10000, false, "10K"},
      {100000, false, "100K"},
      // 100.1 is the double 100.0999...: its first decimal digit truncates to 0.
      {100100, false, "100K"},
      {100200, false, "100.2K"},
      {101150, false, "101.2K"},  // three digits before the point still keep one after it
      {999950, false, "1000K"},
      {2.5e9, false, "2.5B"},
      {7e12, false, "7T"},
      {1e15, false, "1aa"},
      {4.56e18, false, "4.56ab"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolMgr::ACNum(c.num, c.getFloat, 3), c.text) << "num " << c.num << " getFloat " << c.getFloat;
}

TEST_F(ToolMgrTest, ACNumInEachNotation) {
  struct Case {
    double num;
    const char* shortForm;
    const char* scientific;
    const char* engineering;
  };
  const std::string top = "179.8" + ToolMgr::GetUnit(102);
  const Case cases[] = {
      {0, "0", "0", "0"},
      {999, "999", "999", "999"},
      {999.5, "1000", "1000", "1000"},  // below the limit every notation writes the plain number
      {-5e6, "-5000000", "-5000000", "-5000000"},
      {1000, "1K", "1e3", "1e3"},
      {1234, "1.23K", "1.23e3", "1.23e3"},
      {12340, "12.34K", "1.23e4", "12.3e3"},
      {123456, "123.5K", "1.23e5", "123e3"},
      {999999, "1000K", "1e6", "1e6"},  // 999.999K: the carry moves the power
      {9.995e6, "10M", "1e7", "10e6"},
      {1e15, "1aa", "1e15", "1e15"},
      {4.56e18, "4.56ab", "4.56e18", "4.56e18"},
      {1.23456e44, "123.5aj", "1.23e44", "123e42"},
      {1.23456e45, "1.23ak", "1.23e45", "1.23e45"},
      {DBL_MAX, top.c_str(), "1.8e308", "180e306"},  // the last step of the units
  };
  for (const Case& c : cases) {
    NotationSetting::Apply(Notation::Short);
    EXPECT_EQ(ToolMgr::ACNum(c.num, false, 3), c.shortForm) << c.num;
    NotationSetting::Apply(Notation::Scientific);
    EXPECT_EQ(ToolMgr::ACNum(c.num, false, 3), c.scientific) << c.num;
    NotationSetting::Apply(Notation::Engineering);
    EXPECT_EQ(ToolMgr::ACNum(c.num, false, 3), c.engineering) << c.num;
  }
  NotationSetting::Apply(Notation::Short);
}

TEST_F(ToolMgrTest, ACNumCoversEveryFiniteDoubleWithASuffix) {
  // 1.8e308 takes 102 unit steps; the table must still have a suffix for it.
  const std::string biggest = ToolMgr::ACNum(DBL_MAX, false, 3);
  EXPECT_EQ(biggest.substr(0, 5), "179.8") << biggest;
  EXPECT_EQ(biggest.substr(5), ToolMgr::GetUnit(102));
  // Every step up to the largest shows a distinct suffix.
  std::set<std::string> suffixes;
  for (int step = 1; step <= 102; ++step) {
    const std::string unit = ToolMgr::GetUnit(step);
    EXPECT_FALSE(unit.empty()) << "step " << step;
    suffixes.insert(unit);
  }
  EXPECT_EQ(suffixes.size(), 102u);
}

TEST_F(ToolMgrTest, ACNumOfNonFiniteReturnsInsteadOfLooping) {
  EXPECT_EQ(ToolMgr::ACNum(std::numeric_limits<double>::quiet_NaN(), false, 3), "NaN");
  EXPECT_EQ(ToolMgr::ACNum(std::numeric_limits<double>::infinity(), false, 3), "∞");
  EXPECT_EQ(ToolMgr::ACNum(-std::numeric_limits<double>::infinity(), false, 3), "-∞");
}

TEST_F(ToolMgrTest, ACNumWithOtherUnitCounts) {
  EXPECT_EQ(ToolMgr::ACNum(5000, false, 1), "5K");
  EXPECT_EQ(ToolMgr::ACNum(123456, false, 6), "123456");
  EXPECT_EQ(ToolMgr::ACNum(1234567, false, 6), "1234.6K");  // 1234.567: one decimal from 100 on
  // A limit that underflows to 0 ends instead of reducing forever.
  EXPECT_EQ(ToolMgr::ACNum(0, false, -400), "0");
  EXPECT_EQ(ToolMgr::ACNum(-5, false, -400), "-5");
  EXPECT_EQ(ToolMgr::ACNum(5, false, -400).substr(0, 1), "0");
}

TEST_F(ToolMgrTest, GetUnitOutsideTheTableIsEmpty) {
  EXPECT_EQ(ToolMgr::GetUnit(0), "");
  EXPECT_EQ(ToolMgr::GetUnit(1), "K");
  EXPECT_EQ(ToolMgr::GetUnit(2), "M");
  const int count = static_cast<int>(RefUnits::cacheMap.Count());
  EXPECT_EQ(ToolMgr::GetUnit(count), "");
  EXPECT_EQ(ToolMgr::GetUnit(-1), "");
}

TEST(ToolMgrTimeTest, GetTimeDesc) {
  struct Case {
    float seconds;
    bool containZero;
    const char* text;
  };
  const Case cases[] = {
      {0, false, "--:--"},
      {0, true, "00:00"},
      {9.99f, true, "00:09"},
      {65.9f, false, "01:05"},
      {599, true, "09:59"},
      {600, true, "10:00"},
      {3725, true, "62:05"},
      {7500, true, "125:00"},
      {-5, true, "00:00"},
      {std::nanf(""), true, "00:00"},
      // Beyond an int of seconds the text stops at the largest one.
      {2147483520.0f, true, "35791392:00"},
      {3e9f, true, "35791394:07"},
      {std::numeric_limits<float>::infinity(), true, "35791394:07"},
      {-std::numeric_limits<float>::infinity(), true, "00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolMgr::GetTimeDesc(c.seconds, c.containZero), c.text) << c.seconds << " " << c.containZero;
}

TEST(ToolMgrColorTest, HexToColorForms) {
  const Color star = ToolMgr::HexToColor(ColorMgr::STAR_DISABLE);  // #4D535EFF
  EXPECT_FLOAT_EQ(star.r, 0x4D / 255.0f);
  EXPECT_FLOAT_EQ(star.g, 0x53 / 255.0f);
  EXPECT_FLOAT_EQ(star.b, 0x5E / 255.0f);
  EXPECT_FLOAT_EQ(star.a, 1.0f);
  EXPECT_EQ(ToolMgr::HexToColor("#f00"), Color(1, 0, 0, 1));
  EXPECT_EQ(ToolMgr::HexToColor("#0f08"), Color(0, 1, 0, 0x88 / 255.0f));
  EXPECT_EQ(ToolMgr::HexToColor("#0000FF"), Color(0, 0, 1, 1));

  test::LogCapture log;
  for (const char* bad : {"", "#", "D7FAFFFF", "#12345", "#GG0000", "#D7FAFFFF00"}) {
    log.Clear();
    EXPECT_EQ(ToolMgr::HexToColor(bad), Color(0, 0, 0, 0)) << bad;
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Hex ") + bad + " To Color Failed!")) << log.Dump();
  }
}

TEST(ToolMgrMathTest, GetRotPosTurnsAboutTheCentre) {
  const Vec3 centre(1, 2, 3);
  // A quarter turn about the vertical axis takes +x to +z and keeps the centre's height.
  Vec3 p = ToolMgr::GetRotPos(Vec3(2, 7, 3), centre, 90, true);
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  EXPECT_NEAR(p.z, 4, 1e-5f);
  // In the x-y plane +x goes to +y and the depth is the centre's.
  p = ToolMgr::GetRotPos(Vec3(2, 2, 9), centre, 90, false);
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 3, 1e-5f);
  EXPECT_NEAR(p.z, 3, 1e-5f);
}

TEST(ToolMgrMathTest, RangeWithMaxReachesBothEnds) {
  Random::Global().SetSeed(7);
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const int v = ToolMgr::RangeWithMax(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 6);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  EXPECT_EQ(ToolMgr::RangeWithMax(5, 5), 5);
  const int top = ToolMgr::RangeWithMax(std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max());
  EXPECT_GE(top, std::numeric_limits<int>::max() - 1);
}

}  // namespace
}  // namespace reaper
