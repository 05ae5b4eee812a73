#pragma once

#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;
class Image;
class Text;

// The music, sound, vibration and screen-on switches and the world's
// quality, reached from the HUD's settings button. Each switch is a button
// saying "On" (green) or "Off" (grey); a tap flips it at once and the choice
// is kept in the store by SoundMgr. Vibration and the screen kept on act in a
// phone's browser. The quality button goes Auto -> High -> Low (kept by
// QualitySetting).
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
  void OnQualityClick();

  Button* btnClose = nullptr;    // "Root/BG/btnClose"
  Button* btnMusic = nullptr;    // "Root/BG/rowMusic/btnMusic"
  Button* btnSound = nullptr;    // "Root/BG/rowSound/btnSound"
  Text* txtMusic = nullptr;      // "Root/BG/rowMusic/btnMusic/txtMusic"
  Text* txtSound = nullptr;      // "Root/BG/rowSound/btnSound/txtSound"
  Button* btnVibrate = nullptr;  // "Root/BG/rowVibrate/btnVibrate"
  Button* btnAwake = nullptr;    // "Root/BG/rowAwake/btnAwake"
  Text* txtVibrate = nullptr;    // "Root/BG/rowVibrate/btnVibrate/txtVibrate"
  Text* txtAwake = nullptr;      // "Root/BG/rowAwake/btnAwake/txtAwake"
  Button* btnQuality = nullptr;  // "Root/BG/rowQuality/btnQuality"
  Text* txtQuality = nullptr;    // "Root/BG/rowQuality/btnQuality/txtQuality"

 private:
  void Refresh();
};

}  // namespace reaper
