/*
 * Drives the settings window inside a running game and checks what its rows do. A test opens the
 * window from the HUD, presses a row or feeds raw pointer input, then compares the caption on
 * screen with the value held by the setting behind it and, for some rows, with what LocalSave
 * holds. Several tests then restart the game and open the window again, which shows whether the
 * choice was stored and read back. Pointers to windows are fetched again after a restart, so a
 * test does not carry an old one across it.
 */
#include "UiFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/RenderScale.h"
#include "engine/run/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/LocalSave.h"
#include "game/core/NotationSetting.h"
#include "game/model/WorldMgr.h"
#include "game/services/QualitySetting.h"
#include "game/services/SoundMgr.h"
#include "game/services/TextSizeSetting.h"
#include "game/ui/SettingsWindow.h"
#include "support/LogCapture.h"
#include "support/game/BusRecorder.h"

namespace reaper::test {
namespace {

class SettingsWindowTest : public UiFixture {
 protected:
  // Through the HUD's settings button, as a player opens it.
  SettingsWindow* Open() {
    // The window is reached by the same button path a player uses, so a broken HUD button fails
    // these tests as well.
    Press(WindowMgr::Instance().GetWindow("MainWindow"), "Root/btnSettings");
    // Half a second gives the opening time to play out before a test measures or presses anything.
    Run(0.5);
    EXPECT_TRUE(IsOpen("SettingsWindow"));
    // The expectation above does not stop the test, so this can still return null. Callers assert
    // on the result before they use it.
    return SettingsWindow::Instance();
  }
  // A control's box on the screen, in pixels.
  static UiRect OnScreen(Component* window, std::string_view path) {
    // Layouts are brought up to date first, because a scroll or an opening may have moved things
    // since the last frame and the box would be stale.
    Canvas::UpdateAllLayouts();
    auto* rt = Child<RectTransform>(window, path);
    // A missing control, or one outside a canvas, gives an empty box at the origin instead of a
    // crash.
    if (!rt || !rt->GetCanvas()) return {};
    const UiRect r = rt->CanvasRect();
    // CanvasRect is in canvas units while pointer input is in pixels, so the box is multiplied by
    // the canvas scale. At a scale of 2, a box at 10, 20 sized 30 by 40 becomes 20, 40 sized 60 by
    // 80.
    const float k = rt->GetCanvas()->ScaleFactor();
    return {r.x * k, r.y * k, r.width * k, r.height * k};
  }
  // Through the input, as a finger does.
  void TapAt(Vec2 p) {
    Input::FeedPointerDown(0, p);
    // A frame runs between down and up, so the game handles the press and the release as two
    // separate events.
    game->Step();
    Input::FeedPointerUp(0, p);
    game->Step();
  }
  void Drag(Vec2 from, Vec2 by) {
    Input::FeedPointerDown(0, from);
    game->Step();
    // The path is cut into ten equal moves with a frame after each, so the list sees a finger
    // travelling and not one jump. For a drag of 100 pixels the moves land at 10, 20 and so on up
    // to 100.
    for (int i = 1; i <= 10; ++i) {
      Input::FeedPointerMove(0, from + by * (static_cast<float>(i) / 10.0f));
      game->Step();
    }
    // The release is at the point of the tenth move, so letting go adds no further distance.
    Input::FeedPointerUp(0, from + by);
    game->Step();
  }
};

constexpr const char* kQuality = "Root/BG/Scroll/Content/secDisplay/rowQuality/btnQuality";

TEST_F(SettingsWindowTest, TheListScrollsToItsLastSectionAndOnlyTheRowsItShowsTakeTaps) {
  SettingsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ScrollRect* scroll = w->Scroll();
  ASSERT_NE(scroll, nullptr);
  // With nothing to scroll, the checks below would have no meaning, so the test stops here.
  ASSERT_GT(scroll->MaxOffset(), 0.0f);
  const UiRect view = OnScreen(w, SettingsWindow::kScrollPath);
  // Every section is there, in order, the last one below the window.
  float last = view.y + view.height + 1.0f;
  // Screen y grows upwards, so going down the list means each top edge is lower than the one
  // before. The starting value lies one pixel above the top of the view, which lets the first
  // section sit flush with it.
  for (const char* section : {"secSound", "secVibration", "secDisplay", "secLanguage", "secSave", "secStatistics"}) {
    const UiRect r = OnScreen(w, std::string(SettingsWindow::kListPath) + "/" + section);
    EXPECT_LT(r.y + r.height, last) << section;
    last = r.y + r.height;
  }
  // The bottom edge of the last section is under the bottom edge of the view, so it cannot be seen
  // whole without scrolling.
  EXPECT_LT(OnScreen(w, std::string(SettingsWindow::kListPath) + "/secStatistics").y, view.y);

  // A drag up from a row's button moves the list as far as the finger went
  // and presses nothing.
  const float units = view.height / (view.width / 580.0f);  // the window is 580 units wide
  const UiRect quality = OnScreen(w, kQuality);
  // The drag starts on the quality button on purpose: the same touch could be a press or a scroll,
  // and moving must turn it into a scroll.
  Drag(quality.Center(), {0.0f, view.height});
  // The finger moved in pixels but the offset is in canvas units. For a view 1160 pixels wide and
  // 800 high there are 2 pixels to a unit, so the expected offset is 400.
  EXPECT_NEAR(scroll->Offset(), units, 0.01f);
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Auto);
  // The quality row went up out of the window: a tap where it now lies misses it.
  const UiRect hidden = OnScreen(w, kQuality);
  // This has to hold before the tap: if the button were still in view, the tap would be a proper
  // press and the next check would test something else.
  ASSERT_GT(hidden.y, view.y + view.height);
  TapAt(hidden.Center());
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Auto);

  // On to the end: the last section shows whole, and its rows take taps.
  Drag(view.Center(), {0.0f, view.height});
  // The drag asks for another full view height, and the offset must stop exactly at its limit.
  EXPECT_EQ(scroll->Offset(), scroll->MaxOffset());
  const UiRect stats = OnScreen(w, std::string(SettingsWindow::kListPath) + "/secStatistics");
  // Half a pixel of slack at both edges absorbs rounding from the conversion between units and
  // pixels.
  EXPECT_GE(stats.y, view.y - 0.5f);
  EXPECT_LE(stats.y + stats.height, view.y + view.height + 0.5f);
  const std::string scope = std::string(SettingsWindow::kListPath) + "/secStatistics/rowStatScope/btnStatScope";
  EXPECT_EQ(TextAt(w, scope + "/txtStatScope"), "All worlds");
  TapAt(OnScreen(w, scope).Center());
  // One tap leaves the combined scope for the first world in the order of WorldDic, so the
  // expected name is taken from the model and not written out here.
  EXPECT_EQ(TextAt(w, scope + "/txtStatScope"), WorldMgr::Instance().WorldDic().begin()->second->refWorld.Name);

  // The wheel brings the top back; the next opening starts at the top too.
  Input::FeedPointerMove(0, view.Center());
  // The pointer was just moved over the middle of the list, so that the wheel acts there. The
  // amount is meant to be more than enough, and the offset must stop at exactly 0.
  Input::FeedZoom(20.0f);
  game->Step();
  EXPECT_EQ(scroll->Offset(), 0.0f);
  // The list is moved off the top again before closing; otherwise an offset of 0 after reopening
  // would prove nothing.
  Drag(view.Center(), {0.0f, 100.0f});
  EXPECT_GT(scroll->Offset(), 0.0f);
  Press(w, "Root/BG/btnClose");
  Run(0.5);
  w = Open();
  EXPECT_EQ(w->Scroll()->Offset(), 0.0f);
}

TEST_F(SettingsWindowTest, EachSwitchFlipsItsOwnSettingAndIsShownAsKeptAfterARestart) {
  SettingsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, "Root/BG/Scroll/Content/secSound/rowMusic/btnMusic/txtMusic"), "On");
  EXPECT_EQ(TextAt(w, "Root/BG/Scroll/Content/secSound/rowSound/btnSound/txtSound"), "On");

  // A press on one switch is checked against both settings and both captions, so a row wired to
  // its neighbour's setting is caught. The mixer is asked too, since that shows the choice went
  // further than the stored flag.
  Press(w, "Root/BG/Scroll/Content/secSound/rowMusic/btnMusic");
  EXPECT_FALSE(SoundMgr::Instance().MusicOn());
  EXPECT_TRUE(SoundMgr::Instance().SoundOn());
  EXPECT_FALSE(AudioMixer::Default().MusicEnabled());
  EXPECT_EQ(TextAt(w, "Root/BG/Scroll/Content/secSound/rowMusic/btnMusic/txtMusic"), "Off");
  EXPECT_EQ(TextAt(w, "Root/BG/Scroll/Content/secSound/rowSound/btnSound/txtSound"), "On");

  Press(w, "Root/BG/Scroll/Content/secSound/rowSound/btnSound");
  EXPECT_FALSE(SoundMgr::Instance().SoundOn());
  EXPECT_EQ(TextAt(w, "Root/BG/Scroll/Content/secSound/rowSound/btnSound/txtSound"), "Off");

  Press(w, "Root/BG/btnClose");
  Run(0.5);
  EXPECT_FALSE(IsOpen("SettingsWindow"));

  // Both switches are off at this point, which differs from the state they started in, so finding
  // them off afterwards can only come from what was kept.
  game->Restart();
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, "Root/BG/Scroll/Content/secSound/rowMusic/btnMusic/txtMusic"), "Off");
  EXPECT_EQ(TextAt(w, "Root/BG/Scroll/Content/secSound/rowSound/btnSound/txtSound"), "Off");
  // Pressing now must flip the value that was read back, from off to on, and leave the sound as it
  // was.
  Press(w, "Root/BG/Scroll/Content/secSound/rowMusic/btnMusic");
  EXPECT_TRUE(SoundMgr::Instance().MusicOn());
  EXPECT_FALSE(SoundMgr::Instance().SoundOn());
}

TEST_F(SettingsWindowTest, VibrationAndTheScreenKeptOnAreSwitchesOfTheirOwn) {
  SettingsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // Ties a button to its caption and to the getter that reports its state, so one loop can put
  // both switches through the same checks.
  struct Row {
    const char* button;
    const char* caption;
    bool (SoundMgr::*on)() const;
  };
  const Row rows[] = {{"Root/BG/Scroll/Content/secVibration/rowVibrate/btnVibrate",
                       "Root/BG/Scroll/Content/secVibration/rowVibrate/btnVibrate/txtVibrate", &SoundMgr::VibrateOn},
                      {"Root/BG/Scroll/Content/secDisplay/rowAwake/btnAwake",
                       "Root/BG/Scroll/Content/secDisplay/rowAwake/btnAwake/txtAwake", &SoundMgr::WakeLockOn}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    EXPECT_EQ(TextAt(w, r.caption), "On");
    // The getter is called through a pointer to member. The parentheses around the object and the
    // pointer are required, because the call would otherwise bind before the .* operator.
    EXPECT_TRUE((SoundMgr::Instance().*r.on)());
    Press(w, r.button);
    EXPECT_EQ(TextAt(w, r.caption), "Off");
    EXPECT_FALSE((SoundMgr::Instance().*r.on)());
    // The other switches stay as they were.
    EXPECT_TRUE(SoundMgr::Instance().MusicOn());
    EXPECT_TRUE(SoundMgr::Instance().SoundOn());
  }
  // Both are asked again after the loop, as the second press could have switched the first one
  // back on.
  EXPECT_FALSE(SoundMgr::Instance().VibrateOn());
  EXPECT_FALSE(SoundMgr::Instance().WakeLockOn());
  game->Restart();
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, rows[0].caption), "Off");
  EXPECT_EQ(TextAt(w, rows[1].caption), "Off");
}

TEST_F(SettingsWindowTest, QualityGoesAutoHighLowAndIsKeptForTheRenderersAfterARestart) {
  SettingsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  const char* caption = "Root/BG/Scroll/Content/secDisplay/rowQuality/btnQuality/txtQuality";
  EXPECT_EQ(TextAt(w, caption), "Auto");
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Auto);
  EXPECT_EQ(TextAt(w, "Root/BG/Scroll/Content/secDisplay/rowQuality/txtQualityName"), "Quality");

  Press(w, "Root/BG/Scroll/Content/secDisplay/rowQuality/btnQuality");
  // The cycle runs Auto, High, Low and back to Auto. The caption and the renderer's choice are
  // checked at each step, since either could change without the other.
  EXPECT_EQ(TextAt(w, caption), "High");
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::High);
  Press(w, "Root/BG/Scroll/Content/secDisplay/rowQuality/btnQuality");
  EXPECT_EQ(TextAt(w, caption), "Low");
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Low);
  // The store holds a lower-case word of its own, not the caption, so changing the caption text
  // does not disturb saved settings.
  EXPECT_EQ(LocalSave::GetString(QualitySetting::kKey, ""), "low");

  RenderScale::Choose(WorldQuality::Auto);  // the restart reads it from the store
  game->Restart();
  // The choice was set to Auto by hand just before the restart, so Low here must have come from
  // the store and not from a value left in memory.
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Low);
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, caption), "Low");
  // The third step closes the cycle, starting from a value that was loaded and not pressed.
  Press(w, "Root/BG/Scroll/Content/secDisplay/rowQuality/btnQuality");
  EXPECT_EQ(TextAt(w, caption), "Auto");
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Auto);
}

TEST_F(SettingsWindowTest, AStoredQualityItDoesNotKnowReadsAsAuto) {
  LocalSave::SetString(QualitySetting::kKey, "ultra");
  // Low is set first so that Auto after the restart has to be an actual result of reading the
  // unknown word, not simply the value that was there already.
  RenderScale::Choose(WorldQuality::Low);
  game->Restart();
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Auto);
  SettingsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, "Root/BG/Scroll/Content/secDisplay/rowQuality/btnQuality/txtQuality"), "Auto");
}

constexpr const char* kNotation = "Root/BG/Scroll/Content/secDisplay/rowNotation/btnNotation";
constexpr const char* kTextSize = "Root/BG/Scroll/Content/secDisplay/rowTextSize/btnTextSize";

TEST_F(SettingsWindowTest, NotationRewritesTheBalanceAndIsKeptAfterARestart) {
  SetGold(1234567.0);
  Run(0.1);
  Component* hud = WindowMgr::Instance().GetWindow("MainWindow");
  // The short form keeps three digits: 1234567 is 1.234567 million and is written 1.23M.
  EXPECT_EQ(TextAt(hud, "Root/bgCoin/txtCoin"), "1.23M");
  SettingsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, std::string(kNotation) + "/txtNotation"), "Short");
  const struct {
    const char* caption;
    const char* stored;
    const char* gold;
  } steps[] = {
      {"Scientific", "scientific", "1.23e6"}, {"Engineering", "engineering", "1.23e6"}, {"Short", "short", "1.23M"}};
  // Three presses go once round the cycle and end at the short form again. Scientific and
  // engineering look alike for this amount, because its exponent 6 is already a multiple of three.
  for (const auto& step : steps) {
    Press(w, kNotation);
    EXPECT_EQ(TextAt(w, std::string(kNotation) + "/txtNotation"), step.caption);
    EXPECT_EQ(LocalSave::GetString(NotationSetting::kKey, ""), step.stored);
    // No frame is run after the press, so the HUD has to rewrite the balance as part of the change
    // itself.
    EXPECT_EQ(TextAt(hud, "Root/bgCoin/txtCoin"), step.gold) << step.caption;
  }
  SetGold(12345678.0);
  Press(w, kNotation);
  Press(w, kNotation);
  // A larger amount separates the two exponent forms: 12345678 would be 1.23e7 in scientific,
  // while engineering keeps the exponent at a multiple of three and gives 12.3e6.
  EXPECT_EQ(TextAt(hud, "Root/bgCoin/txtCoin"), "12.3e6");
  // The stored gold keeps its own form whatever the player reads.
  EXPECT_EQ(LocalSave::GetString(CurrencyMgr::GOLD, ""), "12345678");

  game->Restart();
  // The setting is checked before the window is opened, so it is in force from the start of the
  // game and does not wait for the window.
  EXPECT_EQ(NotationSetting::Current(), Notation::Engineering);
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, std::string(kNotation) + "/txtNotation"), "Engineering");
}

TEST_F(SettingsWindowTest, TextSizeIsStoredAsANumberAndSaysSoOnTheBus) {
  SettingsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, std::string(kTextSize) + "/txtTextSize"), "Normal");
  // The recorder is created after the window has opened, so the counts below begin with the first
  // press.
  test::BusRecorder bus;
  Press(w, kTextSize);
  EXPECT_EQ(TextAt(w, std::string(kTextSize) + "/txtTextSize"), "Large");
  // The fallback of -1 matches neither stored size, so a key that was never written fails the
  // check. Large is kept as 1 and Normal as 0.
  EXPECT_EQ(LocalSave::GetInt(TextSizeSetting::kKey, -1), 1);
  EXPECT_EQ(bus.Count(SendType::TextSizeChanged), 1);
  Press(w, kTextSize);
  EXPECT_EQ(LocalSave::GetInt(TextSizeSetting::kKey, -1), 0);
  EXPECT_EQ(bus.Count(SendType::TextSizeChanged), 2);
}

TEST_F(SettingsWindowTest, AStoredNotationOrTextSizeItDoesNotKnowReadsAsTheDefaultWithAWarning) {
  LocalSave::SetString(NotationSetting::kKey, "roman");
  LocalSave::SetInt(TextSizeSetting::kKey, 7);
  // Capture starts before the restart, because the warning about the notation is expected from the
  // restart itself, before any window is open.
  test::LogCapture log;
  game->Restart();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the stored notation \"roman\"")) << log.Dump();
  EXPECT_EQ(NotationSetting::Current(), Notation::Short);
  SetGold(5e15);
  SettingsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, std::string(kNotation) + "/txtNotation"), "Short");
  EXPECT_EQ(TextAt(w, std::string(kTextSize) + "/txtTextSize"), "Normal");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the stored text size 7")) << log.Dump();
  // The amount 5e15 is written 5aa in the short form, so the HUD is seen to use the fallback
  // notation and not just to report it.
  EXPECT_EQ(TextAt(WindowMgr::Instance().GetWindow("MainWindow"), "Root/bgCoin/txtCoin"), "5aa");
}

}  // namespace
}  // namespace reaper::test
