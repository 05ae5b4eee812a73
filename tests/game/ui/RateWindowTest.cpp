#include <gtest/gtest.h>

#include "game/core/RatePlugin.h"
#include "game/core/Send.h"
#include "game/ui/OrvMsgTipWindow.h"
#include "game/ui/RateWindow.h"
#include "tests/game/ui/UiFixture.h"

namespace reaper::test {
namespace {

class RateWindowTest : public UiFixture {
 protected:
  void TearDown() override {
    RatePlugin::SetStoreDialog(nullptr);
    UiFixture::TearDown();
  }
  // The first grave of the first world reaching level 5.
  RateWindow* Prompt() {
    Send::SendMsg(SendType::ShowRate, {MsgValue(std::int32_t{1}), MsgValue(std::int32_t{5})});
    Run(0.5);
    EXPECT_TRUE(IsOpen("RateWindow"));
    return RateWindow::Instance();
  }
};

// Without a store to rate in, "Rate" thanks the player; "Not now" just closes.
TEST_F(RateWindowTest, RateWithoutAStoreShowsAThankYouAndNotNowDoesNot) {
  RateWindow* w = Prompt();
  Press(w, "Root/bg/layout/btnNo");
  Run(0.5);
  EXPECT_FALSE(IsOpen("RateWindow"));
  EXPECT_FALSE(IsOpen("OrvMsgTipWindow"));

  w = Prompt();
  const int asked = RatePlugin::RequestCount();
  Press(w, "Root/bg/layout/btnYes");
  Run(0.3);
  EXPECT_EQ(RatePlugin::RequestCount(), asked + 1);
  EXPECT_FALSE(IsOpen("RateWindow"));
  ASSERT_TRUE(IsOpen("OrvMsgTipWindow"));
  EXPECT_EQ(TextAt(OrvMsgTipWindow::Instance(), "Root/imgBG/txtTitle"), RateWindow::kThanksKey);
  Run(2.5);
  EXPECT_FALSE(IsOpen("OrvMsgTipWindow")) << "the thank-you closes by itself";
}

// A platform with a store opens its rating dialog instead of thanking.
TEST_F(RateWindowTest, RateWithAStoreOpensItsDialogAndNoThankYou) {
  int dialogs = 0;
  RatePlugin::SetStoreDialog([&dialogs] { ++dialogs; });
  RateWindow* w = Prompt();
  Press(w, "Root/bg/layout/btnYes");
  Run(0.3);
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(IsOpen("RateWindow"));
  EXPECT_FALSE(IsOpen("OrvMsgTipWindow"));
}

}  // namespace
}  // namespace reaper::test
