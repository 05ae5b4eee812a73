/*
 * Turns game messages and button clicks into sound effects and keeps the music going. Init loads
 * the switches and clips, sets up the mixer and registers the handlers; the handlers choose an
 * effect and leave it to Play, which applies the sound switch and the per-effect gap. ClearMsg
 * undoes the registrations and resets the mixer, after which Init can start everything again.
 */
#include "game/services/SoundMgr.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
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

// Indexed by the value of Effect, as are clips_ and lastPlayed_, so the rows must stay in the
// enum's order: Kill first, Reward last. A new effect needs a row here and a larger size for both
// arrays.
constexpr EffectInfo kEffects[] = {
    {"Sound/kill", 0.8f, 0.08},    {"Sound/soul", 0.55f, 0.1},  {"Sound/coin", 0.45f, 0.12},
    {"Sound/purchase", 0.7f, 0.1}, {"Sound/door", 0.35f, 0.25}, {"Sound/button", 0.6f, 0.03},
    {"Sound/reward", 0.8f, 0.3},
};
constexpr float kMusicVolume = 0.35f;

}  // namespace

SoundMgr::~SoundMgr() { ClearMsg(); }

void SoundMgr::Init() {
  musicOn_ = LocalSave::GetBool(kMusicKey, true);
  soundOn_ = LocalSave::GetBool(kSoundKey, true);
  for (std::size_t i = 0; i < clips_.size(); ++i) clips_[i] = AudioLibrary::Get(kEffects[i].path);
  // Far enough in the past that the first Play of each effect passes the gap check.
  lastPlayed_.fill(-1.0e9);
  music_ = AudioLibrary::Get("Sound/music");
  AudioMixer& mixer = AudioMixer::Default();
  mixer.Reset();
  mixer.SetMusicEnabled(musicOn_);
  mixer.SetSoundEnabled(soundOn_);
  mixer.PlayMusic(music_, kMusicVolume);
  // The gold already owned is the starting point, so that the first change is not heard as the
  // whole balance coming in.
  lastGold_ = CurrencyMgr::Instance().Gold();
  // A repeated Init refreshes the switches, clips and music but must not register the handlers
  // twice, or one message would be handled twice.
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

// Must mirror the list in Init: a handler left registered would be called on a destroyed object.
// The flag lets the destructor follow an explicit call without doing the work again.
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

void SoundMgr::Play(Effect effect) {
  const auto i = static_cast<std::size_t>(effect);
  if (!soundOn_ || i >= clips_.size()) return;
  const double now = Time::UnscaledNow();
  // A dropped request doesn't move lastPlayed_, so a steady burst still sounds at intervals. With
  // the 0.08 s gap of Kill, requests at 0, 0.05 and 0.09 s play the first and the third.
  if (now - lastPlayed_[i] < kEffects[i].minGap) return;
  lastPlayed_[i] = now;
  AudioMixer::Default().Play(clips_[i], kEffects[i].volume);
}

void SoundMgr::OnGoldChange(MsgArgs) {
  // Only gold coming in jingles; spending has its own sound from the purchase.
  const double gold = CurrencyMgr::Instance().Gold();
  if (gold > lastGold_) Play(Effect::Coin);
  // Updated on spending too: after 100 falls to 60, a rise to 70 is heard although it is below the
  // earlier 100.
  lastGold_ = gold;
}

void SoundMgr::OnRemovePeople(MsgArgs args) {
  // A person taken by a reaper (the second value); one simply removed is quiet.
  if (args.size() >= 2 && !args[1].IsNullObject()) Play(Effect::Kill);
}

void SoundMgr::OnRemoveGhost(MsgArgs) { Play(Effect::Soul); }
void SoundMgr::OnPurchase(MsgArgs) { Play(Effect::Purchase); }

// The two effects have separate gap timers, so neither holds back the other.
void SoundMgr::OnUnlockHouse(MsgArgs) {
  Play(Effect::Purchase);
  Play(Effect::Door);
}

void SoundMgr::OnCreatePeople(MsgArgs) { Play(Effect::Door); }

void SoundMgr::OnUseAD(MsgArgs args) {
  // Needs a first value that is a bool and true; a message with no values or another type stays
  // quiet.
  if (!args.empty() && args[0].Holds<bool>() && args[0].AsBool()) Play(Effect::Reward);
}

// Static because the click feedback is registered without an object, so it finds the manager
// through Instance.
void SoundMgr::OnButtonClick() { Instance().Play(Effect::Button); }

}  // namespace reaper
