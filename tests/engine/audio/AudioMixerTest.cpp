/*
 * Checks the path of a sound from file bytes to mixed output: decoding WAV and Ogg Vorbis, finding
 * clips by name, and mixing effects and music into interleaved stereo floats. The mixer tests use
 * clips of one constant level, so each expected output is a simple sum. WAV input is built in
 * memory byte by byte, while the Ogg tests read the game's own files and take a complete decode as
 * the reference for streamed and late-decoded playback. Damaged input must be refused with a
 * reason or end in silence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"
#include "engine/scene/Resources.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper::test {
namespace {

// A constant level makes the mix independent of the position in the clip. Samples are stored left,
// right, left, right, hence two per frame.
AudioClip Tone(float level, std::size_t frames) {
  AudioClip c;
  c.samples.assign(frames * 2, level);
  return c;
}

// Takes absolute values, so a negative swing counts as well; an empty buffer gives 0.
float Peak(const std::vector<float>& out) {
  float p = 0;
  for (float s : out) p = std::max(p, std::fabs(s));
  return p;
}

TEST(AudioMixer, SwitchesDecideWhatIsMixed) {
  const AudioClip effect = Tone(0.5f, 100);
  const AudioClip music = Tone(0.25f, 64);
  // Filled with 9, far above any possible mix, so samples that Mix adds to or leaves untouched
  // show up in the peak. Both clips are longer than the 50 frames mixed, so neither ends or loops
  // here.
  std::vector<float> out(2 * 50, 9.0f);
  struct Case {
    bool sound, music;
    int voices;
    float peak;
  };
  // Effect at 0.5 plus music at 0.25 (volume 1 each).
  for (const Case c : {Case{true, true, 2, 0.75f}, Case{true, false, 1, 0.5f}, Case{false, true, 1, 0.25f},
                       Case{false, false, 0, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << "sound " << c.sound << ", music " << c.music);
    AudioMixer mixer;
    mixer.SetSoundEnabled(c.sound);
    mixer.SetMusicEnabled(c.music);
    mixer.PlayMusic(&music, 1.0f);
    mixer.Play(&effect, 1.0f);
    // The result counts the music as a voice: 2 with both switches on, 0 with both off. Even with
    // nothing to play the buffer must be overwritten with silence.
    EXPECT_EQ(mixer.Mix(out.data(), 50), c.voices);
    EXPECT_NEAR(Peak(out), c.peak, 1e-6f);
  }
}

// One pull of 40 frames is longer than both clips: the effects end after frame 30, while the music
// of 20 frames goes round and fills the rest.
TEST(AudioMixer, EffectsEndMusicLoopsAndTheSumIsClipped) {
  AudioMixer mixer;
  const AudioClip effect = Tone(0.6f, 30);
  const AudioClip music = Tone(0.3f, 20);
  mixer.PlayMusic(&music, 1.0f);
  mixer.Play(&effect, 1.0f);
  mixer.Play(&effect, 1.0f);
  std::vector<float> out(2 * 40);
  // Voices that end within the pull still count, so this is two effects plus the music.
  EXPECT_EQ(mixer.Mix(out.data(), 40), 3);
  EXPECT_FLOAT_EQ(out[0], 1.0f);          // 0.6 + 0.6 + 0.3, clipped
  EXPECT_NEAR(out[2 * 35], 0.3f, 1e-6f);  // the effects are over, the music goes round
  // Only effects are counted here; the music is still playing.
  EXPECT_EQ(mixer.ActiveVoices(), 0);

  // Turning sound off silences what already plays; a missing clip is silence.
  mixer.Play(&effect, 1.0f);
  mixer.SetSoundEnabled(false);
  mixer.SetMusicEnabled(false);
  mixer.Play(nullptr, 1.0f);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
  EXPECT_EQ(mixer.Mix(out.data(), 40), 0);
  // The buffer still held the earlier mix, so this also shows that it was cleared.
  EXPECT_EQ(Peak(out), 0.0f);
}

TEST(AudioMixer, MoreEffectsThanVoicesReplaceTheOldest) {
  AudioMixer mixer;
  // Quiet enough that the expected sum stays within the clipping limit for up to 51 voices: 0.5 +
  // 50 * 0.01 = 1.0.
  const AudioClip quiet = Tone(0.01f, 1000);
  const AudioClip loud = Tone(0.5f, 1000);
  for (int i = 0; i < AudioMixer::kVoices; ++i) mixer.Play(&quiet, 1.0f);
  mixer.Play(&loud, 1.0f);
  EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kVoices);
  std::vector<float> out(2);
  mixer.Mix(out.data(), 1);
  // The loud effect plays at once and exactly one quiet one is gone. Had the new effect been
  // turned away, the sum would be 0.01 for each voice.
  EXPECT_NEAR(out[0], 0.5f + 0.01f * (AudioMixer::kVoices - 1), 1e-5f);
}

// Builds a minimal WAV file: a 44-byte header followed by the samples. values holds single
// samples, not frames, so stereo needs two per frame. Numbers are written low byte first by
// shifting, which gives the same bytes on any machine.
std::vector<unsigned char> Wav(int channels, int rate, int bits, const std::vector<int>& values) {
  std::vector<unsigned char> b;
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  const auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
  };
  const std::uint32_t data = static_cast<std::uint32_t>(values.size() * static_cast<std::size_t>(bits / 8));
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's header make 36, plus the samples.
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  // Format 1 is plain PCM.
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second: 44100 * 2 * 16 / 8 = 176400 for 16-bit stereo at 44100 Hz.
  u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
  u16(static_cast<std::uint16_t>(channels * bits / 8));
  u16(static_cast<std::uint16_t>(bits));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (int v : values) {
    // 8-bit samples are unsigned with silence at 128 and are written as given. 16-bit ones are
    // signed: -16384 becomes 0xC000, stored as 00 C0.
    if (bits == 8)
      b.push_back(static_cast<unsigned char>(v));
    else
      u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return b;
}

TEST(AudioClip, DecodesPcmWavAndRefusesTheRest) {
  AudioClip clip;
  std::string error;
  // Stereo 16-bit at the mixer's rate: as stored.
  ASSERT_TRUE(AudioClip::DecodeWav(Wav(2, 44100, 16, {16384, -16384, 8192, 0}), clip, error)) << error;
  ASSERT_EQ(clip.Frames(), 2u);
  // 16-bit values are divided by 32768, so 16384 gives 0.5.
  EXPECT_FLOAT_EQ(clip.samples[0], 0.5f);
  EXPECT_FLOAT_EQ(clip.samples[1], -0.5f);
  EXPECT_FLOAT_EQ(clip.samples[2], 0.25f);
  // Mono 16-bit at the mixer's rate (every sound of the game): as stored, on both sides.
  ASSERT_TRUE(AudioClip::DecodeWav(Wav(1, 44100, 16, {16384, -8192, 1}), clip, error)) << error;
  EXPECT_EQ(clip.samples, (std::vector<float>{0.5f, 0.5f, -0.25f, -0.25f, 1.0f / 32768.0f, 1.0f / 32768.0f}));
  // Mono 8-bit at half the rate: both sides, twice as many frames, in-between values.
  ASSERT_TRUE(AudioClip::DecodeWav(Wav(1, 22050, 8, {128, 192, 192}), clip, error)) << error;
  // Three frames at 22050 Hz become six at 44100 Hz. 192 means (192 - 128) / 128 = 0.5, so frame
  // 1, between 0 and 0.5, is 0.25, and frame 2 is the stored 0.5. Even indexes are the left side.
  ASSERT_EQ(clip.Frames(), 6u);
  EXPECT_FLOAT_EQ(clip.samples[0], 0.0f);
  EXPECT_FLOAT_EQ(clip.samples[1], 0.0f);
  EXPECT_FLOAT_EQ(clip.samples[2], 0.25f);
  EXPECT_FLOAT_EQ(clip.samples[4], 0.5f);

  std::vector<unsigned char> cut = Wav(1, 44100, 16, {1, 2, 3, 4});
  // The header still announces 8 bytes of sound, but only 5 are left.
  cut.resize(cut.size() - 3);
  std::vector<unsigned char> float32 = Wav(1, 44100, 16, {1});
  // The format number follows the 12-byte RIFF header and the 8-byte header of the format chunk,
  // so it starts at byte 20.
  float32[20] = 3;  // format 3: floating point
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* reason;
  };
  // The 24-bit file has no samples either, yet the reason must name the bit depth, so the format
  // has to be checked before the data.
  for (const Case& c : {Case{"text", {'h', 'e', 'l', 'l', 'o'}, "not a RIFF"}, Case{"cut short", cut, "cut off"},
                        Case{"float samples", float32, "PCM"}, Case{"24-bit", Wav(1, 44100, 24, {}), "16-bit"},
                        Case{"no data", Wav(1, 44100, 16, {}), "no sound data"}}) {
    SCOPED_TRACE(c.what);
    error.clear();
    EXPECT_FALSE(AudioClip::DecodeWav(c.bytes, clip, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // clip is reused and held the last good decode before the first case, so a refusal has to
    // empty it, not leave the old sound behind.
    EXPECT_TRUE(clip.samples.empty());
  }
}

TEST(AudioLibrary, AMissingOrDamagedSoundIsSilenceWithItsPathLogged) {
  TempDir dir;
  // The text has "RIFF" and "WAVE" in the right places, so it is taken for a WAV file and fails
  // only further in.
  std::ofstream(dir / "broken.wav") << "RIFF....WAVEnot really";
  Resources::SetRoot(dir.Path());
  LogCapture log;
  EXPECT_EQ(AudioLibrary::Get("broken"), nullptr);
  EXPECT_EQ(AudioLibrary::Get("Sound/none"), nullptr);
  // The failure is remembered: asking again gives null without a second log line.
  EXPECT_EQ(AudioLibrary::Get("broken"), nullptr);
  EXPECT_EQ(log.Count("\"broken\""), 1) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Sound/none\"")) << log.Dump();
  // The game's own sounds all load.
  Resources::SetRoot(REAPER_ASSETS_DIR);
  for (const char* name : {"kill", "soul", "coin", "purchase", "door", "button", "reward", "music"}) {
    const AudioClip* clip = AudioLibrary::Get(std::string("Sound/") + name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->Seconds(), 0.05f) << name;
  }
}

// Reads the bytes unchanged, white space and line ends included. A file that cannot be opened
// gives an empty vector, which the decoders refuse.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The music is an Ogg Vorbis file kept encoded: played through the mixer it
// must sound exactly like the file decoded whole, round its loop point too.
TEST(AudioStream, StreamedMusicPlaysAsTheWholeDecodeAndLoops) {
  const std::vector<unsigned char> bytes = ReadBytes(std::filesystem::path(REAPER_ASSETS_DIR) / "Sound/music.ogg");
  AudioClip whole, streamed;
  std::string error;
  ASSERT_TRUE(AudioClip::DecodeVorbis(bytes, whole, error)) << error;
  // Checks the file and keeps it encoded; the length is known although no samples exist yet.
  ASSERT_TRUE(AudioClip::KeepVorbis(bytes, streamed, error)) << error;
  ASSERT_TRUE(streamed.Streamed());
  EXPECT_TRUE(streamed.samples.empty());
  ASSERT_EQ(streamed.Frames(), whole.Frames());
  EXPECT_GT(whole.Seconds(), 5.0f);
  // Silence would match silence, so the reference must contain real sound for the comparison to
  // mean anything.
  EXPECT_GT(Peak(whole.samples), 0.05f);

  AudioMixer mixer;
  mixer.PlayMusic(&streamed, 1.0f);
  // Past the end of the loop, in odd-sized pulls as an audio device asks.
  const std::size_t length = whole.Frames();
  // Pulls of 1500 frames, so one may straddle the loop point, where a single Mix call has to join
  // the end to the beginning.
  std::vector<float> out(2 * 1500);
  std::size_t at = 0, compared = 0;
  float worst = 0.0f;
  while (at < length + 5000) {
    const std::size_t n = std::min<std::size_t>(1500, length + 5000 - at);
    EXPECT_EQ(mixer.Mix(out.data(), n), 1);
    for (std::size_t i = 0; i < n * 2; ++i) {
      // The position wraps at the clip's length, so frame length is compared with frame 0 again.
      // The decode may go beyond 1 while the mixer clips, hence the clamp.
      const float want = std::clamp(whole.samples[((at * 2 + i) % (length * 2))], -1.0f, 1.0f);
      // Only the largest difference is kept: checking each of several hundred thousand samples
      // separately would be slow and bury a failure in output.
      worst = std::max(worst, std::fabs(out[i] - want));
      ++compared;
    }
    at += n;
  }
  EXPECT_EQ(compared, (length + 5000) * 2);
  EXPECT_LT(worst, 1e-6f);

  // Music switched off and on again starts from the beginning.
  mixer.SetMusicEnabled(false);
  mixer.SetMusicEnabled(true);
  mixer.Mix(out.data(), 100);
  for (std::size_t i = 0; i < 200; ++i) EXPECT_NEAR(out[i], whole.samples[i], 1e-6f) << i;
}

TEST(AudioClip, RefusesDamagedVorbisAndLoadsByContent) {
  const std::vector<unsigned char> good = ReadBytes(std::filesystem::path(REAPER_ASSETS_DIR) / "Sound/reward.ogg");
  ASSERT_GT(good.size(), 400u);
  std::vector<unsigned char> cut(good.begin(), good.begin() + 200);  // the headers are not whole
  std::vector<unsigned char> junk = good;
  // The first 30 bytes stay, so the data is still recognised as Ogg and the failure comes from its
  // contents. The filler is computed, so each run sees the same junk.
  for (std::size_t i = 30; i < junk.size(); ++i) junk[i] = static_cast<unsigned char>(i * 7);
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  for (const Case& c : {Case{"cut short", cut}, Case{"junk after the page header", junk},
                        Case{"only the magic", {'O', 'g', 'g', 'S'}}, Case{"empty", {}}}) {
    SCOPED_TRACE(c.what);
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(AudioClip::DecodeVorbis(c.bytes, clip, error));
    EXPECT_FALSE(error.empty());
    // Keeping a file encoded has to check it as strictly as decoding does, or the damage would
    // come to light only during playback.
    EXPECT_FALSE(AudioClip::KeepVorbis(c.bytes, clip, error));
    EXPECT_FALSE(clip.Streamed());
    AudioStream stream;
    // A clip that was refused holds nothing to stream, so opening it fails instead of giving an
    // empty stream.
    EXPECT_FALSE(stream.Open(clip));
  }
  // The name does not decide the format, the bytes do.
  TempDir dir;
  std::ofstream(dir / "looks.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  AudioClip clip;
  std::string error;
  ASSERT_TRUE(AudioClip::Load(dir / "looks.wav", clip, error)) << error;
  EXPECT_GT(clip.Seconds(), 0.5f);
  std::ofstream(dir / "text.ogg") << "not a sound at all";
  EXPECT_FALSE(AudioClip::Load(dir / "text.ogg", clip, error));
  EXPECT_NE(error.find("neither"), std::string::npos) << error;
}

// A short effect in Ogg Vorbis is checked when read and decoded when first
// mixed: its length is known before, and what it plays is the whole decode.
// One damaged past its headers plays what can be decoded (or silence, with
// a warning) and its voice ends without reading past the decoded samples.
TEST(AudioClip, AnOggEffectIsDecodedWhenFirstMixed) {
  const std::filesystem::path file = std::filesystem::path(REAPER_ASSETS_DIR) / "Sound/reward.ogg";
  const std::vector<unsigned char> bytes = ReadBytes(file);
  AudioClip whole;
  std::string error;
  ASSERT_TRUE(AudioClip::DecodeVorbis(bytes, whole, error)) << error;

  AudioClip kept;
  ASSERT_TRUE(AudioClip::Load(file, kept, error)) << error;
  // Unlike the music, an effect is not streamed: its samples are decoded in one go and then stay
  // in the clip.
  EXPECT_FALSE(kept.Streamed());
  EXPECT_TRUE(kept.samples.empty()) << "not decoded before it is mixed";
  EXPECT_EQ(kept.Frames(), whole.Frames());
  AudioMixer mixer;
  mixer.Play(&kept, 1.0f);
  // Room for 32 frames beyond the end, so one pull runs past the last sample.
  std::vector<float> out(whole.Frames() * 2 + 64);
  mixer.Mix(out.data(), whole.Frames() + 32);
  ASSERT_EQ(kept.samples.size(), whole.samples.size());
  // Equal to the bit: at volume 1, with no other voice, the mixer must not alter the samples.
  EXPECT_TRUE(std::equal(whole.samples.begin(), whole.samples.end(), out.begin()));
  EXPECT_EQ(mixer.Mix(out.data(), 16), 0) << "the effect ended with its last frame";

  // Headers whole, the sound data after them overwritten.
  std::vector<unsigned char> damaged = bytes;
  for (std::size_t i = damaged.size() / 2; i < damaged.size(); ++i) damaged[i] = static_cast<unsigned char>(i * 13);
  TempDir dir;
  std::ofstream(dir / "damaged.ogg", std::ios::binary)
      .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
  AudioClip bad;
  // Whether the damage is noticed on loading depends on the decoder, so both outcomes are
  // accepted.
  if (!AudioClip::Load(dir / "damaged.ogg", bad, error)) return;  // refused outright: nothing to mix
  bad.path = "damaged.ogg";
  mixer.Play(&bad, 1.0f);
  // At most 200 pulls of 1024 frames, about 4.6 s at 44100 Hz, so a voice that never ends fails
  // the check below instead of hanging the test.
  for (int i = 0; i < 200 && mixer.Mix(out.data(), 1024) > 0; ++i) {
  }
  EXPECT_EQ(mixer.Mix(out.data(), 16), 0) << "the voice ended";
  // The decode may come out shorter than the length announced on loading, but at most one frame
  // longer.
  EXPECT_LE(bad.samples.size() / 2, bad.Frames() + 1);
}

}  // namespace
}  // namespace reaper::test
