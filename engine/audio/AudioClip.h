#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace reaper {

// A sound held in memory, ready to mix: stereo float samples at the mixer's
// rate (AudioClip::kSampleRate), left and right interleaved.
struct AudioClip {
  static constexpr int kSampleRate = 44100;  // frames per second
  std::string path;
  std::vector<float> samples;  // 2 per frame

  std::size_t Frames() const { return samples.size() / 2; }
  float Seconds() const { return static_cast<float>(Frames()) / kSampleRate; }

  // Decodes a RIFF WAVE file of 8- or 16-bit PCM, mono or stereo, at any
  // rate (resampled linearly). False with `error` saying why for anything
  // else: a missing file, another format, a cut-off or empty data chunk.
  static bool LoadWav(const std::filesystem::path& file, AudioClip& out, std::string& error);
  // The same from bytes already read.
  static bool DecodeWav(const std::vector<unsigned char>& bytes, AudioClip& out, std::string& error);
};

}  // namespace reaper
