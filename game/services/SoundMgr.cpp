/*
 * Turns game messages and button clicks into sound effects and short vibrations, and keeps the
 * player's switches for music, sound, vibration and screen wake lock. Init reads the switches,
 * fetches the clips and subscribes; the handlers then call Play and Buzz, which drop repeats that
 * come too soon after the last accepted one. ClearMsg undoes the subscriptions and also runs from
 * the destructor.
 */
#include "game/services/SoundMgr.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/Device.h"
#include "engine/run/Time.h"
#include "engine/ui/Button.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"

namespace reaper {
namespace {

struct EffectInfo {
  const char* path;
  float volume;
  double minGap;  // seconds: a burst of the same event plays once per gap
};

// Indexed by the numeric value of SoundMgr::Effect, in Init for the path and in Play for volume
// and gap, so the rows must stay in the order of that enum.
constexpr EffectInfo kEffects[] = {
    {"Sound/kill", 0.8f, 0.08},    {"Sound/soul", 0.55f, 0.1},  {"Sound/coin", 0.45f, 0.12},
    {"Sound/purchase", 0.7f, 0.1}, {"Sound/door", 0.35f, 0.25}, {"Sound/button", 0.6f, 0.03},
    {"Sound/reward", 0.8f, 0.3},
};
constexpr float kMusicVolume = 0.35f;

// The buzz of each effect that has one: how long, and how often at most
// (kills come in streams late in the game; one buzz a second is plenty).
struct BuzzInfo {
  SoundMgr::Effect effect;
  int milliseconds;
  double minGap;
};
// Looked up by effect, not by position, so the order is free; an effect without a row here does
// not vibrate.
constexpr BuzzInfo kBuzzes[] = {
    {SoundMgr::Effect::Kill, 15, 1.0},
    {SoundMgr::Effect::Purchase, 30, 0.2},
    {SoundMgr::Effect::Reward, 60, 0.5},
};

}  // namespace

SoundMgr::~SoundMgr() { ClearMsg(); }

void SoundMgr::Init() {
  musicOn_ = LocalSave::GetBool(kMusicKey, true);
  soundOn_ = LocalSave::GetBool(kSoundKey, true);
  vibrateOn_ = LocalSave::GetBool(kVibrateKey, true);
  wakeLockOn_ = LocalSave::GetBool(kWakeLockKey, true);
  Device::KeepScreenAwake(wakeLockOn_);
  for (std::size_t i = 0; i < clips_.size(); ++i) clips_[i] = AudioLibrary::Get(kEffects[i].path);
  // Far in the past, so the first play or buzz of an effect passes its gap check even when the
  // clock is still near 0.
  lastPlayed_.fill(-1.0e9);
  lastBuzzed_.fill(-1.0e9);
  music_ = AudioLibrary::Get("Sound/music", AudioLibrary::Keep::Streamed);
  AudioMixer& mixer = AudioMixer::Default();
  mixer.Reset();
  mixer.SetMusicEnabled(musicOn_);
  mixer.SetSoundEnabled(soundOn_);
  mixer.PlayMusic(music_, kMusicVolume);
  // Taken before subscribing, so the balance already held does not count as income at the first
  // GoldChange.
  lastGold_ = CurrencyMgr::Instance().Gold();
  // A repeated Init refreshes switches, clips and mixer but stops here, so no handler is
  // registered twice.
  if (listening_) return;
  listening_ = true;
  Send::RegisterMsg(SendType::GoldChange, this, &SoundMgr::OnGoldChange);
  Send::RegisterMsg(SendType::RemovePeople, this, &SoundMgr::OnRemovePeople);
  Send::RegisterMsg(SendType::RemoveGhost, this, &SoundMgr::OnRemoveGhost);
  Send::RegisterMsg(SendType::UnlockGrave, this, &SoundMgr::OnPurchase);
  Send::RegisterMsg(SendType::UpgradeGrave, this, &SoundMgr::OnPurchase);
  Send::RegisterMsg(SendType::UpgradeSuccess, this, &SoundMgr::OnPurchase);
  Send::RegisterMsg(SendType::UnlockHouse, this, &SoundMgr::OnUnlockHouse);
  Send::RegisterMsg(SendType::CreatePeople, this, &SoundMgr::OnCreatePeople);
  Send::RegisterMsg(SendType::UseAD, this, &SoundMgr::OnUseAD);
  Button::SetClickFeedback(&SoundMgr::OnButtonClick);
}

// Must mirror the registrations in Init: a message added there needs its counterpart here, or it
// would still point at this object after its destruction. Calling it twice is harmless because of
// listening_.
void SoundMgr::ClearMsg() {
  if (!listening_) return;
  listening_ = false;
  Send::UnregisterMsg(SendType::GoldChange, this, &SoundMgr::OnGoldChange);
  Send::UnregisterMsg(SendType::RemovePeople, this, &SoundMgr::OnRemovePeople);
  Send::UnregisterMsg(SendType::RemoveGhost, this, &SoundMgr::OnRemoveGhost);
  Send::UnregisterMsg(SendType::UnlockGrave, this, &SoundMgr::OnPurchase);
  Send::UnregisterMsg(SendType::UpgradeGrave, this, &SoundMgr::OnPurchase);
  Send::UnregisterMsg(SendType::UpgradeSuccess, this, &SoundMgr::OnPurchase);
  Send::UnregisterMsg(SendType::UnlockHouse, this, &SoundMgr::OnUnlockHouse);
  Send::UnregisterMsg(SendType::CreatePeople, this, &SoundMgr::OnCreatePeople);
  Send::UnregisterMsg(SendType::UseAD, this, &SoundMgr::OnUseAD);
  Button::SetClickFeedback(nullptr);
  AudioMixer::Default().Reset();
}

void SoundMgr::SetMusicOn(bool on) {
  musicOn_ = on;
  LocalSave::SetBool(kMusicKey, on);
  AudioMixer::Default().SetMusicEnabled(on);
}

void SoundMgr::SetSoundOn(bool on) {
  soundOn_ = on;
  LocalSave::SetBool(kSoundKey, on);
  AudioMixer::Default().SetSoundEnabled(on);
}

// Nothing to switch on the device: Buzz reads the flag each time.
void SoundMgr::SetVibrateOn(bool on) {
  vibrateOn_ = on;
  LocalSave::SetBool(kVibrateKey, on);
}

void SoundMgr::SetWakeLockOn(bool on) {
  wakeLockOn_ = on;
  LocalSave::SetBool(kWakeLockKey, on);
  Device::KeepScreenAwake(on);
}

// Kill has a gap of 1 s: after a buzz at 10.0, a kill at 10.6 is dropped and one at 11.0 buzzes. A
// dropped call leaves the time stamp alone, so a steady stream still buzzes at intervals instead
// of being silenced for good.
void SoundMgr::Buzz(Effect effect) {
  if (!vibrateOn_) return;
  const auto i = static_cast<std::size_t>(effect);
  for (const BuzzInfo& b : kBuzzes) {
    if (b.effect != effect) continue;
    const double now = Time::UnscaledNow();
    if (now - lastBuzzed_[i] < b.minGap) return;
    lastBuzzed_[i] = now;
    Device::Vibrate(b.milliseconds);
  }
}

// Same gap rule as Buzz, but with its own time stamps, so an effect can be heard without buzzing
// and the reverse. With sound off it returns before stamping, so muted calls do not delay the
// first sound after switching on.
void SoundMgr::Play(Effect effect) {
  const auto i = static_cast<std::size_t>(effect);
  if (!soundOn_ || i >= clips_.size()) return;
  const double now = Time::UnscaledNow();
  if (now - lastPlayed_[i] < kEffects[i].minGap) return;
  lastPlayed_[i] = now;
  AudioMixer::Default().Play(clips_[i], kEffects[i].volume);
}

void SoundMgr::OnGoldChange(MsgArgs) {
  // Only gold coming in jingles; spending has its own sound from the purchase.
  const double gold = CurrencyMgr::Instance().Gold();
  if (gold > lastGold_) Play(Effect::Coin);
  // Follows the balance down as well: going 100, 40, 50 jingles at the last step, because 50 is
  // compared with 40.
  lastGold_ = gold;
}

void SoundMgr::OnRemovePeople(MsgArgs args) {
  // A person taken by a reaper (the second value); one simply removed is quiet.
  if (args.size() >= 2 && !args[1].IsNullObject()) {
    Play(Effect::Kill);
    Buzz(Effect::Kill);
  }
}

void SoundMgr::OnRemoveGhost(MsgArgs) { Play(Effect::Soul); }
// Three message types share this handler and one time stamp per table, so two of them arriving
// together give one sound and one buzz.
void SoundMgr::OnPurchase(MsgArgs) {
  Play(Effect::Purchase);
  Buzz(Effect::Purchase);
}

void SoundMgr::OnUnlockHouse(MsgArgs) {
  Play(Effect::Purchase);
  Buzz(Effect::Purchase);
  // Door is a separate effect with its own gap, so the purchase sound just played does not hold it
  // back; a door sound from OnCreatePeople within 0.25 s does.
  Play(Effect::Door);
}

void SoundMgr::OnCreatePeople(MsgArgs) { Play(Effect::Door); }

void SoundMgr::OnUseAD(MsgArgs args) {
  // The type is checked before AsBool reads the value; a missing, non-bool or false first argument
  // stays quiet.
  if (!args.empty() && args[0].Holds<bool>() && args[0].AsBool()) {
    Play(Effect::Reward);
    Buzz(Effect::Reward);
  }
}

// Static, as the button feedback is a plain function without an object, hence the detour through
// Instance().
void SoundMgr::OnButtonClick() { Instance().Play(Effect::Button); }

}  // namespace reaper
