#pragma once

#include <array>

#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"

namespace reaper {

struct AudioClip;

// The game's sounds and the phone's feedback: which effect goes with which
// event, the music loop, and the player's switches, kept in the store
// ("OpenMusic" for the music, "OpenSound" for the effects, "OpenVirate" for
// vibration, "OpenWakeLock" for keeping the screen on while the game is
// shown; all on for a new player).
//
// Effects follow the bus: a person killed, a ghost entering its grave, gold
// coming in, a purchase (a grave bought or raised, a house bought, an
// upgrade), a door opening for someone, an advertisement's reward; every
// button click ticks. A missing sound file is silence. A kill, a purchase
// and a reward also buzz the phone briefly (Device::Vibrate, nothing on the
// desktop), each at most every so often.
class SoundMgr : public Singleton<SoundMgr> {
 public:
  enum class Effect { Kill, Soul, Coin, Purchase, Door, Button, Reward };
  static constexpr const char* kMusicKey = "OpenMusic";
  static constexpr const char* kSoundKey = "OpenSound";
  static constexpr const char* kVibrateKey = "OpenVirate";
  static constexpr const char* kWakeLockKey = "OpenWakeLock";

  // Reads the switches, loads the sounds, starts the music and listens.
  void Init();
  void ClearMsg();
  ~SoundMgr() override;

  bool MusicOn() const { return musicOn_; }
  bool SoundOn() const { return soundOn_; }
  bool VibrateOn() const { return vibrateOn_; }
  bool WakeLockOn() const { return wakeLockOn_; }
  // Switch and store at once (the store is written to disk with the game's saves).
  void SetMusicOn(bool on);
  void SetSoundOn(bool on);
  void SetVibrateOn(bool on);
  void SetWakeLockOn(bool on);

  void Play(Effect effect);
  // The buzz that goes with a kill, a purchase or a reward (other effects have none).
  void Buzz(Effect effect);

 private:
  void OnGoldChange(MsgArgs);
  void OnRemovePeople(MsgArgs);
  void OnRemoveGhost(MsgArgs);
  void OnPurchase(MsgArgs);
  void OnUnlockHouse(MsgArgs);
  void OnCreatePeople(MsgArgs);
  void OnUseAD(MsgArgs);
  static void OnButtonClick();

  std::array<const AudioClip*, 7> clips_{};
  std::array<double, 7> lastPlayed_{};
  std::array<double, 7> lastBuzzed_{};
  const AudioClip* music_ = nullptr;
  double lastGold_ = 0.0;
  bool musicOn_ = true;
  bool soundOn_ = true;
  bool vibrateOn_ = true;
  bool wakeLockOn_ = true;
  bool listening_ = false;
};

}  // namespace reaper
