#pragma once

#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;
class Image;
class Text;

// The music, sound, vibration and screen-on switches, reached from the
// HUD's settings button. Each switch is a button saying "On" (green) or
// "Off" (grey); a tap flips it at once and the choice is kept in the store
// by SoundMgr. Vibration and the screen kept on act in a phone's browser.
class SettingsWindow final : public BaseWindowWrapper<SettingsWindow> {
  REAPER_COMPONENT(SettingsWindow)

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnCloseClick();
  void OnMusicClick();
  void OnSoundClick();
  void OnVibrateClick();
  void OnAwakeClick();

  Button* btnClose = nullptr;    // "Root/BG/btnClose"
  Button* btnMusic = nullptr;    // "Root/BG/rowMusic/btnMusic"
  Button* btnSound = nullptr;    // "Root/BG/rowSound/btnSound"
  Text* txtMusic = nullptr;      // "Root/BG/rowMusic/btnMusic/txtMusic"
  Text* txtSound = nullptr;      // "Root/BG/rowSound/btnSound/txtSound"
  Button* btnVibrate = nullptr;  // "Root/BG/rowVibrate/btnVibrate"
  Button* btnAwake = nullptr;    // "Root/BG/rowAwake/btnAwake"
  Text* txtVibrate = nullptr;    // "Root/BG/rowVibrate/btnVibrate/txtVibrate"
  Text* txtAwake = nullptr;      // "Root/BG/rowAwake/btnAwake/txtAwake"

 private:
  void Refresh();
};

}  // namespace reaper
