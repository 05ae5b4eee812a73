#include "UiFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/RenderScale.h"
#include "game/core/LocalSave.h"
#include "game/services/QualitySetting.h"
#include "game/services/SoundMgr.h"
#include "game/ui/SettingsWindow.h"

namespace reaper::test {
namespace {

class SettingsWindowTest : public UiFixture {
 protected:
  // Through the HUD's settings button, as a player opens it.
  SettingsWindow* Open() {
    Press(WindowMgr::Instance().GetWindow("MainWindow"), "Root/btnSettings");
    Run(0.5);
    EXPECT_TRUE(IsOpen("SettingsWindow"));
    return SettingsWindow::Instance();
  }
};

TEST_F(SettingsWindowTest, EachSwitchFlipsItsOwnSettingAndIsShownAsKeptAfterARestart) {
  SettingsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, "Root/BG/rowMusic/btnMusic/txtMusic"), "On");
  EXPECT_EQ(TextAt(w, "Root/BG/rowSound/btnSound/txtSound"), "On");

  Press(w, "Root/BG/rowMusic/btnMusic");
  EXPECT_FALSE(SoundMgr::Instance().MusicOn());
  EXPECT_TRUE(SoundMgr::Instance().SoundOn());
  EXPECT_FALSE(AudioMixer::Default().MusicEnabled());
  EXPECT_EQ(TextAt(w, "Root/BG/rowMusic/btnMusic/txtMusic"), "Off");
  EXPECT_EQ(TextAt(w, "Root/BG/rowSound/btnSound/txtSound"), "On");

  Press(w, "Root/BG/rowSound/btnSound");
  EXPECT_FALSE(SoundMgr::Instance().SoundOn());
  EXPECT_EQ(TextAt(w, "Root/BG/rowSound/btnSound/txtSound"), "Off");

  Press(w, "Root/BG/btnClose");
  Run(0.5);
  EXPECT_FALSE(IsOpen("SettingsWindow"));

  game->Restart();
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, "Root/BG/rowMusic/btnMusic/txtMusic"), "Off");
  EXPECT_EQ(TextAt(w, "Root/BG/rowSound/btnSound/txtSound"), "Off");
  Press(w, "Root/BG/rowMusic/btnMusic");
  EXPECT_TRUE(SoundMgr::Instance().MusicOn());
  EXPECT_FALSE(SoundMgr::Instance().SoundOn());
}

TEST_F(SettingsWindowTest, VibrationAndTheScreenKeptOnAreSwitchesOfTheirOwn) {
  SettingsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  struct Row {
    const char* button;
    const char* caption;
    bool (SoundMgr::*on)() const;
  };
  const Row rows[] = {
      {"Root/BG/rowVibrate/btnVibrate", "Root/BG/rowVibrate/btnVibrate/txtVibrate", &SoundMgr::VibrateOn},
      {"Root/BG/rowAwake/btnAwake", "Root/BG/rowAwake/btnAwake/txtAwake", &SoundMgr::WakeLockOn}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    EXPECT_EQ(TextAt(w, r.caption), "On");
    EXPECT_TRUE((SoundMgr::Instance().*r.on)());
    Press(w, r.button);
    EXPECT_EQ(TextAt(w, r.caption), "Off");
    EXPECT_FALSE((SoundMgr::Instance().*r.on)());
    // The other switches stay as they were.
    EXPECT_TRUE(SoundMgr::Instance().MusicOn());
    EXPECT_TRUE(SoundMgr::Instance().SoundOn());
  }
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
  const char* caption = "Root/BG/rowQuality/btnQuality/txtQuality";
  EXPECT_EQ(TextAt(w, caption), "Auto");
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Auto);
  EXPECT_EQ(TextAt(w, "Root/BG/rowQuality/txtQualityName"), "Quality");

  Press(w, "Root/BG/rowQuality/btnQuality");
  EXPECT_EQ(TextAt(w, caption), "High");
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::High);
  Press(w, "Root/BG/rowQuality/btnQuality");
  EXPECT_EQ(TextAt(w, caption), "Low");
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Low);
  EXPECT_EQ(LocalSave::GetString(QualitySetting::kKey, ""), "low");

  RenderScale::Choose(WorldQuality::Auto);  // the restart reads it from the store
  game->Restart();
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Low);
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, caption), "Low");
  Press(w, "Root/BG/rowQuality/btnQuality");
  EXPECT_EQ(TextAt(w, caption), "Auto");
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Auto);
}

TEST_F(SettingsWindowTest, AStoredQualityItDoesNotKnowReadsAsAuto) {
  LocalSave::SetString(QualitySetting::kKey, "ultra");
  RenderScale::Choose(WorldQuality::Low);
  game->Restart();
  EXPECT_EQ(RenderScale::Chosen(), WorldQuality::Auto);
  SettingsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, "Root/BG/rowQuality/btnQuality/txtQuality"), "Auto");
}

}  // namespace
}  // namespace reaper::test
