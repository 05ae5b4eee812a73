#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace reaper {

// A sound ready to mix at the mixer's rate (AudioClip::kSampleRate), either
// held decoded (stereo float samples, left and right interleaved) or, for a
// long track such as the music, kept as its Ogg Vorbis bytes and decoded as
// it plays (see AudioStream).
struct AudioClip {
  static constexpr int kSampleRate = 44100;  // frames per second
  std::string path;
  // 2 per frame; empty when streamed, and until first mixed for an Ogg
  // Vorbis file kept undecoded (read them through Samples()).
  mutable std::vector<float> samples;
  std::vector<unsigned char> encoded;  // the Ogg Vorbis file, when streamed
  std::size_t streamFrames = 0;        // its length, when streamed
  // An Ogg Vorbis sound at the mixer's rate is checked when it is read but
  // decoded only when it is first mixed: a run without an audio output
  // (tests, the autoplay, offscreen pictures) never pays for it.
  mutable std::vector<unsigned char> undecoded;
  mutable std::size_t undecodedFrames = 0;

  bool Streamed() const { return !encoded.empty(); }
  std::size_t Frames() const {
    if (Streamed()) return streamFrames;
    return undecoded.empty() ? samples.size() / 2 : undecodedFrames;
  }
  // The decoded samples, decoding a sound kept undecoded first (a damaged
  // one logs a warning once and plays as silence).
  const std::vector<float>& Samples() const;
  float Seconds() const { return static_cast<float>(Frames()) / kSampleRate; }

  // Reads a sound file, telling the format by its first bytes: a RIFF WAVE
  // file or an Ogg Vorbis file. With `stream`, an Ogg Vorbis file at the
  // mixer's rate stays encoded (anything else is decoded whole). False with
  // `error` saying why for a missing, unknown or damaged file.
  static bool Load(const std::filesystem::path& file, AudioClip& out, std::string& error, bool stream = false);
  static bool LoadWav(const std::filesystem::path& file, AudioClip& out, std::string& error);

  // Decodes a RIFF WAVE file of 8- or 16-bit PCM, mono or stereo, at any
  // rate (resampled linearly). False with `error` saying why for anything
  // else: another format, a cut-off or empty data chunk.
  static bool DecodeWav(const std::vector<unsigned char>& bytes, AudioClip& out, std::string& error);
  // Decodes a whole Ogg Vorbis file, mono or stereo, at any rate (resampled
  // linearly). False with `error` for a file that is not one or is damaged.
  static bool DecodeVorbis(const std::vector<unsigned char>& bytes, AudioClip& out, std::string& error);
  // Keeps an Ogg Vorbis file at the mixer's rate encoded for streaming,
  // after checking that it opens and has sound. False with `error` (and
  // `out` untouched) for a damaged file or another rate.
  static bool KeepVorbis(std::vector<unsigned char> bytes, AudioClip& out, std::string& error);
};

}  // namespace reaper
