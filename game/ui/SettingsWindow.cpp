#include "game/ui/SettingsWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/core/UtilText.h"
#include "game/services/QualitySetting.h"
#include "game/services/SoundMgr.h"
#include "game/ui/WindowMgr.h"

namespace reaper {
namespace {

constexpr Color kOn{0.31f, 0.76f, 0.23f, 1.0f};
constexpr Color kOff{0.42f, 0.45f, 0.52f, 1.0f};

void Show(Button* button, Text* caption, bool on) {
  Util::SetText(caption, on ? "On" : "Off");
  if (!button) return;
  if (auto* image = button->GetGameObject().GetComponent<Image>()) image->SetColor(on ? kOn : kOff);
}

}  // namespace

void SettingsWindow::InitCtrl() {
  GameObject* go = &GetGameObject();
  btnClose = Util::GetChildControl<Button>(go, "Root/BG/btnClose");
  btnMusic = Util::GetChildControl<Button>(go, "Root/BG/rowMusic/btnMusic");
  btnSound = Util::GetChildControl<Button>(go, "Root/BG/rowSound/btnSound");
  txtMusic = Util::GetChildControl<Text>(go, "Root/BG/rowMusic/btnMusic/txtMusic");
  txtSound = Util::GetChildControl<Text>(go, "Root/BG/rowSound/btnSound/txtSound");
  btnVibrate = Util::GetChildControl<Button>(go, "Root/BG/rowVibrate/btnVibrate");
  btnAwake = Util::GetChildControl<Button>(go, "Root/BG/rowAwake/btnAwake");
  txtVibrate = Util::GetChildControl<Text>(go, "Root/BG/rowVibrate/btnVibrate/txtVibrate");
  txtAwake = Util::GetChildControl<Text>(go, "Root/BG/rowAwake/btnAwake/txtAwake");
  btnQuality = Util::GetChildControl<Button>(go, "Root/BG/rowQuality/btnQuality");
  txtQuality = Util::GetChildControl<Text>(go, "Root/BG/rowQuality/btnQuality/txtQuality");
}

void SettingsWindow::OnPreOpen() { Refresh(); }

void SettingsWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &SettingsWindow::OnCloseClick);
  if (btnMusic) btnMusic->AddListener(this, &SettingsWindow::OnMusicClick);
  if (btnSound) btnSound->AddListener(this, &SettingsWindow::OnSoundClick);
  if (btnVibrate) btnVibrate->AddListener(this, &SettingsWindow::OnVibrateClick);
  if (btnAwake) btnAwake->AddListener(this, &SettingsWindow::OnAwakeClick);
  if (btnQuality) btnQuality->AddListener(this, &SettingsWindow::OnQualityClick);
}

void SettingsWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &SettingsWindow::OnCloseClick);
  if (btnMusic) btnMusic->RemoveListener(this, &SettingsWindow::OnMusicClick);
  if (btnSound) btnSound->RemoveListener(this, &SettingsWindow::OnSoundClick);
  if (btnVibrate) btnVibrate->RemoveListener(this, &SettingsWindow::OnVibrateClick);
  if (btnAwake) btnAwake->RemoveListener(this, &SettingsWindow::OnAwakeClick);
  if (btnQuality) btnQuality->RemoveListener(this, &SettingsWindow::OnQualityClick);
}

void SettingsWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<SettingsWindow>(); }

void SettingsWindow::OnMusicClick() {
  SoundMgr& sound = SoundMgr::Instance();
  sound.SetMusicOn(!sound.MusicOn());
  Refresh();
}

void SettingsWindow::OnSoundClick() {
  SoundMgr& sound = SoundMgr::Instance();
  sound.SetSoundOn(!sound.SoundOn());
  Refresh();
}

void SettingsWindow::OnVibrateClick() {
  SoundMgr& sound = SoundMgr::Instance();
  sound.SetVibrateOn(!sound.VibrateOn());
  Refresh();
}

void SettingsWindow::OnAwakeClick() {
  SoundMgr& sound = SoundMgr::Instance();
  sound.SetWakeLockOn(!sound.WakeLockOn());
  Refresh();
}

void SettingsWindow::OnQualityClick() {
  QualitySetting::Set(QualitySetting::Next(QualitySetting::Current()));
  Refresh();
}

void SettingsWindow::Refresh() {
  const SoundMgr& sound = SoundMgr::Instance();
  Show(btnMusic, txtMusic, sound.MusicOn());
  Show(btnSound, txtSound, sound.SoundOn());
  Show(btnVibrate, txtVibrate, sound.VibrateOn());
  Show(btnAwake, txtAwake, sound.WakeLockOn());
  Util::SetText(txtQuality, QualitySetting::Caption(QualitySetting::Current()));
}

}  // namespace reaper
