/*
 * Checks that the music and sound switches work independently and outlast a restart. Each press is
 * followed from the button through SoundMgr to the label, and for music on to the audio mixer. The
 * game is then restarted on the same save and the window opened again to read the kept values.
 */
#include "UiFixture.h"
#include "engine/audio/AudioMixer.h"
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
  // The window is fetched again because the old pointer belongs to the game that ended.
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, "Root/BG/rowMusic/btnMusic/txtMusic"), "Off");
  EXPECT_EQ(TextAt(w, "Root/BG/rowSound/btnSound/txtSound"), "Off");
  // Pressing from the restored Off must give On, which proves that the setting itself was kept and
  // not just its label.
  Press(w, "Root/BG/rowMusic/btnMusic");
  EXPECT_TRUE(SoundMgr::Instance().MusicOn());
  EXPECT_FALSE(SoundMgr::Instance().SoundOn());
}

}  // namespace
}  // namespace reaper::test
