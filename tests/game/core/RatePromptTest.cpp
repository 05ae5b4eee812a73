/*
 * Runs the rating prompt from the upgrade message to the store request, using the shipped assets.
 * The message reaches RateMgr, which has the window opened; either button closes it, and only Yes
 * adds a request. Engine time is run after each opening and each press before the result is
 * checked.
 */
#include <gtest/gtest.h>

#include "engine/run/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LangProxy.h"
#include "game/core/RateMgr.h"
#include "game/core/RatePlugin.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/ui/RateWindow.h"
#include "game/ui/WindowComponents.h"
#include "game/ui/WindowMgr.h"
#include "support/LogCapture.h"

namespace reaper {
namespace {

// The prompt end to end: the grave's upgrade message, the shipped window
// asset, its two buttons.
class RatePromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(REAPER_ASSETS_DIR);
    // The component types are registered before a message can open the window, which is built from
    // an asset.
    RegisterWindowComponents();
    LangProxy::RegisterComponent();
    RateWindow::Install();
    RateMgr::Instance().InitMsg();
  }
  void TearDown() override {
    RateMgr::SetWindowOpener(nullptr);
    SingletonRegistry::DestroyAllForTests();
  }
  static void Upgrade(int line, int level) { Send::SendMsg(SendType::ShowRate, {MsgValue(line), MsgValue(level)}); }
  static bool Open() { return WindowMgr::Instance().IsOpen("RateWindow"); }

  Engine engine;
  // Declared after the engine it points to, so it is destroyed first.
  TweenManager tweens{&engine};
};

TEST_F(RatePromptTest, YesAsksTheStoreAndNoJustCloses) {
  test::LogCapture log;
  Upgrade(1, 4);
  EXPECT_FALSE(Open());
  Upgrade(1, 5);
  ASSERT_TRUE(Open());
  engine.RunFor(0.5);
  RateWindow* window = RateWindow::Instance();
  ASSERT_NE(window, nullptr);
  // These are ASSERTs because the buttons are pressed through the pointers below, and a null one
  // would crash the run.
  ASSERT_NE(window->btnYes, nullptr);
  ASSERT_NE(window->btnNo, nullptr);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();

  const int before = RatePlugin::RequestCount();
  window->btnNo->Press();
  engine.RunFor(0.5);
  EXPECT_FALSE(Open());
  EXPECT_EQ(RatePlugin::RequestCount(), before);

  Upgrade(1, 5);  // after a prestige reset it asks again
  ASSERT_TRUE(Open());
  engine.RunFor(0.5);
  window->btnYes->Press();
  engine.RunFor(0.5);
  EXPECT_FALSE(Open());
  EXPECT_EQ(RatePlugin::RequestCount(), before + 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "ShowRate"));

  // Closed, the buttons no longer answer.
  window->btnYes->Press();
  // The window object still exists after closing, so its button can be pressed, but the count must
  // not move again.
  EXPECT_EQ(RatePlugin::RequestCount(), before + 1);
}

}  // namespace
}  // namespace reaper
