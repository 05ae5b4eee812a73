#pragma once

#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;
class Image;
class Text;

// The music and sound switches and the world's quality, reached from the
// HUD's settings button. Each sound switch is a button saying "On" (green)
// or "Off" (grey); a tap flips it at once and the choice is kept in the
// store by SoundMgr. The quality button goes Auto -> High -> Low (kept by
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
  void OnQualityClick();

  Button* btnClose = nullptr;    // "Root/BG/btnClose"
  Button* btnMusic = nullptr;    // "Root/BG/rowMusic/btnMusic"
  Button* btnSound = nullptr;    // "Root/BG/rowSound/btnSound"
  Text* txtMusic = nullptr;      // "Root/BG/rowMusic/btnMusic/txtMusic"
  Text* txtSound = nullptr;      // "Root/BG/rowSound/btnSound/txtSound"
  Button* btnQuality = nullptr;  // "Root/BG/rowQuality/btnQuality"
  Text* txtQuality = nullptr;    // "Root/BG/rowQuality/btnQuality/txtQuality"

 private:
  void Refresh();
};

}  // namespace reaper
