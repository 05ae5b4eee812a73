#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/Device.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/model/ADMgr.h"
#include "game/services/SoundMgr.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper {
namespace {

int MixOneFrame() {
  std::vector<float> out(2 * 735);  // one frame at 60 fps
  return AudioMixer::Default().Mix(out.data(), 735);
}

TEST(SoundMgr, SwitchesAreKeptAcrossARestart) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  SoundMgr& sound = SoundMgr::Instance();
  EXPECT_TRUE(sound.MusicOn());
  EXPECT_TRUE(sound.SoundOn());
  EXPECT_GE(MixOneFrame(), 1);  // the music plays for a new player

  struct Case {
    bool music, sound;
  };
  // The pairs leave the default of both on at once and come back to it last, so switching on again
  // must survive a restart too.
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(::testing::Message() << "music " << c.music << ", sound " << c.sound);
    SoundMgr::Instance().SetMusicOn(c.music);
    SoundMgr::Instance().SetSoundOn(c.sound);
    game.Restart();
    EXPECT_EQ(SoundMgr::Instance().MusicOn(), c.music);
    EXPECT_EQ(SoundMgr::Instance().SoundOn(), c.sound);
    // The fallback is the opposite of the expected value, so a key missing from the save fails
    // here.
    EXPECT_EQ(LocalSave::GetBool(SoundMgr::kMusicKey, !c.music), c.music);
    EXPECT_EQ(AudioMixer::Default().MusicEnabled(), c.music);
    EXPECT_EQ(AudioMixer::Default().SoundEnabled(), c.sound);
  }
}

TEST(SoundMgr, WithSoundAndMusicOffAFrameMixesNothing) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  SoundMgr::Instance().SetMusicOn(false);
  SoundMgr::Instance().SetSoundOn(false);
  CurrencyMgr::Instance().SetGold(CurrencyMgr::Instance().Gold() + 100);  // would jingle
  SoundMgr::Instance().Play(SoundMgr::Effect::Kill);
  game.Step();
  EXPECT_EQ(AudioMixer::Default().ActiveVoices(), 0);
  EXPECT_EQ(MixOneFrame(), 0);

  // Switched back on, gold coming in is heard and spending it is not a coin.
  SoundMgr::Instance().SetSoundOn(true);
  CurrencyMgr::Instance().SetGold(CurrencyMgr::Instance().Gold() + 100);
  EXPECT_EQ(AudioMixer::Default().ActiveVoices(), 1);
  game.RunSeconds(1.0);
  AudioMixer::Default().Reset();
  CurrencyMgr::Instance().SetGold(CurrencyMgr::Instance().Gold() - 50);
  EXPECT_EQ(AudioMixer::Default().ActiveVoices(), 0);
}

TEST(SoundMgr, ABurstOfOneEffectIsOneVoiceAndTheEffectPlaysAgainOnceTheBurstIsOver) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  SoundMgr& sound = SoundMgr::Instance();
  sound.SetMusicOn(false);
  using Effect = SoundMgr::Effect;
  for (Effect e :
       {Effect::Kill, Effect::Soul, Effect::Coin, Effect::Purchase, Effect::Door, Effect::Button, Effect::Reward}) {
    SCOPED_TRACE(static_cast<int>(e));
    AudioMixer::Default().Reset();
    // Five kills in one frame (a reaper's whole file handed over, gold from
    // each ghost) would stack five copies of one sound.
    for (int i = 0; i < 5; ++i) sound.Play(e);
    EXPECT_EQ(AudioMixer::Default().ActiveVoices(), 1);
    game.Step();
    sound.Play(e);
    EXPECT_EQ(AudioMixer::Default().ActiveVoices(), 1) << "the next frame is still the same burst";
    game.RunSeconds(0.5);
    sound.Play(e);
    EXPECT_EQ(AudioMixer::Default().ActiveVoices(), 2) << "half a second on, the effect is heard again";
  }
  // Bursts of different effects do not hold each other back.
  game.RunSeconds(0.5);
  AudioMixer::Default().Reset();
  sound.Play(Effect::Kill);
  sound.Play(Effect::Soul);
  EXPECT_EQ(AudioMixer::Default().ActiveVoices(), 2);
}

// What the game asked of the phone, as the browser would get it.
struct DeviceLog {
  DeviceLog() {
    Device::SetWatcher({[this](int ms) { buzzes.push_back(ms); }, [this](bool on) { awake.push_back(on); }});
  }
  ~DeviceLog() { Device::SetWatcher({}); }
  std::vector<int> buzzes;
  std::vector<bool> awake;
};

TEST(SoundMgr, AKillAPurchaseAndARewardBuzzWhileVibrationIsOnAndTheScreenStaysOnAsChosen) {
  test::TempDir dir;
  DeviceLog device;
  test::GameHarness game(dir.Path());
  SoundMgr& sound = SoundMgr::Instance();
  EXPECT_TRUE(sound.VibrateOn());
  EXPECT_TRUE(sound.WakeLockOn());
  ASSERT_FALSE(device.awake.empty());
  EXPECT_TRUE(device.awake.back()) << "a new player keeps the screen on";

  int reaper = 0;  // stands for the reaper that made the kill
  const auto events = [&] {
    Send::SendMsg(SendType::RemovePeople, {MsgValue(nullptr), MsgValue(&reaper)});  // a kill
    Send::SendMsg(SendType::RemovePeople, {MsgValue(nullptr), MsgValue(nullptr)});  // removed, not killed
    Send::SendMsg(SendType::UpgradeSuccess, Send::Empty());                         // a purchase
    Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(ADType::Bat)});        // a reward
    Send::SendMsg(SendType::UseAD, {MsgValue(false), MsgValue(ADType::Bat)});       // an advertisement given up
    Send::SendMsg(SendType::RemoveGhost, Send::Empty());                            // no buzz
  };
  events();
  EXPECT_EQ(device.buzzes.size(), 3u);
  // A stream of kills in the same second buzzes once.
  events();
  EXPECT_EQ(device.buzzes.size(), 3u);
  game.RunSeconds(1.1);
  events();
  EXPECT_EQ(device.buzzes.size(), 6u);

  // Both switches off: no buzz, the screen may dim, and so it stays after a restart.
  sound.SetVibrateOn(false);
  sound.SetWakeLockOn(false);
  EXPECT_FALSE(device.awake.back());
  game.RunSeconds(1.1);
  events();
  EXPECT_EQ(device.buzzes.size(), 6u);
  game.Restart();
  EXPECT_FALSE(SoundMgr::Instance().VibrateOn());
  EXPECT_FALSE(SoundMgr::Instance().WakeLockOn());
  EXPECT_FALSE(LocalSave::GetBool(SoundMgr::kVibrateKey, true));
  EXPECT_FALSE(device.awake.back());
  game.RunSeconds(1.1);
  events();
  EXPECT_EQ(device.buzzes.size(), 6u);
  SoundMgr::Instance().SetVibrateOn(true);
  events();
  EXPECT_EQ(device.buzzes.size(), 9u);
}

}  // namespace
}  // namespace reaper
