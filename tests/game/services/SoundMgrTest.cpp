#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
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
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(::testing::Message() << "music " << c.music << ", sound " << c.sound);
    SoundMgr::Instance().SetMusicOn(c.music);
    SoundMgr::Instance().SetSoundOn(c.sound);
    game.Restart();
    EXPECT_EQ(SoundMgr::Instance().MusicOn(), c.music);
    EXPECT_EQ(SoundMgr::Instance().SoundOn(), c.sound);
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

}  // namespace
}  // namespace reaper
