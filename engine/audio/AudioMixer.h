#pragma once

#include <array>
#include <cstddef>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"

namespace reaper {

// Mixes the game's sounds into stereo float frames at AudioClip::kSampleRate:
// up to kVoices short effects at once plus one looping music track. The
// output (a platform's audio device) pulls frames with Mix; nothing here
// knows about devices, so every backend can feed it its own way.
//
// Switches: with sound off, new effects are ignored and playing ones stop;
// with music off the music is silent (and starts again from its beginning
// when switched back on). Mixing allocates nothing.
class AudioMixer {
 public:
  static constexpr int kVoices = 16;

  // The game's mixer, for the process.
  static AudioMixer& Default();

  // Starts an effect at `volume` (0..1). A null clip (a missing file) is
  // silence; when every voice is busy the oldest one gives way.
  void Play(const AudioClip* clip, float volume = 1.0f);
  // Loops `clip` as the music at `volume`, replacing the current track; the
  // same clip again keeps playing where it is. A streamed clip is decoded as
  // it plays.
  void PlayMusic(const AudioClip* clip, float volume);
  void StopMusic();

  void SetSoundEnabled(bool on);
  bool SoundEnabled() const { return soundOn_; }
  void SetMusicEnabled(bool on);
  bool MusicEnabled() const { return musicOn_; }
  // Scales everything mixed, 0..1.
  void SetMasterVolume(float volume);

  // Writes `frames` stereo frames (2 floats each) into `out`, clipped to
  // -1..1, and moves every voice on. Returns how many voices (the music
  // counting as one) put sound into them.
  int Mix(float* out, std::size_t frames);

  // Effects still playing.
  int ActiveVoices() const;
  // Stops everything (tests, a new game).
  void Reset();

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    std::size_t frame = 0;
    float volume = 0.0f;
    unsigned age = 0;  // when it started: the oldest gives way first
  };
  std::array<Voice, kVoices> voices_{};
  Voice music_;
  AudioStream musicStream_;                         // open while a streamed clip is the music
  static constexpr std::size_t kStreamChunk = 512;  // frames decoded at a time
  std::array<float, kStreamChunk * 2> streamed_{};
  unsigned started_ = 0;
  float master_ = 1.0f;
  bool soundOn_ = true;
  bool musicOn_ = true;
};

}  // namespace reaper
