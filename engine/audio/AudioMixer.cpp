/*
 * Adds the effect voices and one music track into the buffer that Mix is handed. Play and
 * PlayMusic set up what sounds; Mix moves it on, frees the effects that end and loops the music.
 * Music keeps its place in music_.frame when decoded, or inside musicStream_ when streamed, so
 * starting, stopping and rewinding handle both.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace reaper {

AudioMixer& AudioMixer::Default() {
  static AudioMixer mixer;
  return mixer;
}

void AudioMixer::Play(const AudioClip* clip, float volume) {
  // Written as !(volume > 0) so that NaN is refused as well.
  if (!soundOn_ || !clip || clip->Frames() == 0 || !(volume > 0.0f)) return;
  Voice* slot = &voices_[0];
  for (Voice& v : voices_) {
    if (!v.clip) {
      slot = &v;
      break;
    }
    // Ages count up with each start, so the smallest one belongs to the oldest voice.
    if (v.age < slot->age) slot = &v;
  }
  *slot = {clip, 0, std::min(volume, 1.0f), ++started_};
}

void AudioMixer::PlayMusic(const AudioClip* clip, float volume) {
  if (!clip || clip->Frames() == 0) {
    StopMusic();
    return;
  }
  if (music_.clip != clip) {
    music_ = {clip, 0, 0.0f, 0};
    musicStream_.Close();
    // If the stream does not open, the voice is emptied and Mix skips the music.
    if (clip->Streamed() && !musicStream_.Open(*clip)) music_ = {};
  }
  music_.volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::StopMusic() {
  music_ = {};
  musicStream_.Close();
}

void AudioMixer::SetSoundEnabled(bool on) {
  soundOn_ = on;
  if (!on)
    for (Voice& v : voices_) v = {};
}

void AudioMixer::SetMusicEnabled(bool on) {
  if (on && !musicOn_) {
    music_.frame = 0;
    musicStream_.Rewind();
  }
  musicOn_ = on;
}

void AudioMixer::SetMasterVolume(float volume) {
  // std::clamp would let NaN through, so a value that is not finite becomes full volume.
  master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

int AudioMixer::Mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  int sounding = 0;
  if (musicOn_ && music_.clip && music_.volume > 0.0f && music_.clip->Streamed()) {
    for (std::size_t at = 0; at < frames; at += kStreamChunk) {
      const std::size_t n = std::min(kStreamChunk, frames - at);
      musicStream_.ReadLooping(streamed_.data(), n);
      for (std::size_t i = 0; i < n * 2; ++i) out[at * 2 + i] += streamed_[i] * music_.volume;
    }
    ++sounding;
  } else if (musicOn_ && music_.clip && music_.volume > 0.0f) {
    // Samples() comes before Frames() because the first decoding can change the length.
    const std::vector<float>& s = music_.clip->Samples();
    const std::size_t length = music_.clip->Frames();
    for (std::size_t i = 0; i < frames && length > 0; ++i) {
      out[i * 2] += s[music_.frame * 2] * music_.volume;
      out[i * 2 + 1] += s[music_.frame * 2 + 1] * music_.volume;
      if (++music_.frame >= length) music_.frame = 0;
    }
    ++sounding;
  }
  if (soundOn_) {
    for (Voice& v : voices_) {
      if (!v.clip) continue;
      const std::vector<float>& s = v.clip->Samples();
      // A sound decoded on its first mix may come out shorter than its header said.
      const std::size_t length = v.clip->Frames();
      // The comparison keeps length - v.frame from wrapping below zero.
      const std::size_t n = v.frame < length ? std::min(frames, length - v.frame) : 0;
      for (std::size_t i = 0; i < n; ++i) {
        out[i * 2] += s[(v.frame + i) * 2] * v.volume;
        out[i * 2 + 1] += s[(v.frame + i) * 2 + 1] * v.volume;
      }
      v.frame += n;
      if (v.frame >= length) v = {};
      ++sounding;
    }
  }
  // The master volume scales the sum before clipping: two samples of 0.8 with a master of 0.5 give
  // 0.8, unclipped.
  for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i] * master_, -1.0f, 1.0f);
  return sounding;
}

int AudioMixer::ActiveVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.clip ? 1 : 0;
  return n;
}

void AudioMixer::Reset() {
  voices_ = {};
  StopMusic();
}

}  // namespace reaper
