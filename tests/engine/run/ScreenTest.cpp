#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "engine/run/Screen.h"
#include "support/LogCapture.h"

namespace reaper {

void PrintTo(const ScreenInsets& in, std::ostream* out) {
  *out << "left " << in.left << ", top " << in.top << ", right " << in.right << ", bottom " << in.bottom;
}

namespace {

class ScreenSafeArea : public testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(750, 1334); }
  void TearDown() override {
    Screen::SetSafeArea(0, 0, 0, 0);
    Screen::SetSize(750, 1334);
  }
};

TEST_F(ScreenSafeArea, HoldsTheBackendsInsetsClampedToTheScreen) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(Screen::SafeArea(), Screen::Insets{}) << "no insets until a backend gives some";
  struct Case {
    float left, top, right, bottom;
    Screen::Insets expected;  // on 750 x 1334: an edge takes at most 187 across, 333 up and down
    bool logged;
  };
  const Case cases[] = {
      {0, 94, 0, 68, {0, 94, 0, 68}, false},               // a notched phone upright (47 and 34 CSS pixels at ratio 2)
      {88.4f, 0, 87.6f, 42, {88, 0, 88, 42}, false},       // held sideways: rounded to pixels
      {-20, 94, 0, -0.2f, {0, 94, 0, 0}, true},            // negative edges are no inset
      {nan, inf, -inf, 10, {0, 0, 0, 10}, true},           // so are numbers that are none
      {5000, 5000, 188, 334, {187, 333, 187, 333}, true},  // at most a quarter of each side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " " << c.top << " " << c.right << " " << c.bottom);
    test::LogCapture log;
    Screen::SetSafeArea(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(Screen::SafeArea(), c.expected);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "safe area"), c.logged) << log.Dump();
  }
}

TEST_F(ScreenSafeArea, FollowsTheSizeItIsClampedTo) {
  Screen::SetSafeArea(0, 300, 0, 68);
  EXPECT_EQ(Screen::SafeArea(), (Screen::Insets{0, 300, 0, 68}));
  Screen::SetSize(390, 844);  // the same insets asked of a smaller surface take at most 211
  EXPECT_EQ(Screen::SafeArea(), (Screen::Insets{0, 211, 0, 68}));
  Screen::SetSize(750, 1334);  // and come back whole on a larger one
  EXPECT_EQ(Screen::SafeArea(), (Screen::Insets{0, 300, 0, 68}));
}

}  // namespace
}  // namespace reaper
