#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <fstream>

namespace reaper {
namespace {

std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool AudioClip::LoadWav(const std::filesystem::path& file, AudioClip& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "no such file";
    return false;
  }
  // In one read: the music is over a megabyte, too long to take a character at a time.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (!in || size < 0) {
    error = "the file cannot be read";
    return false;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "the file cannot be read";
    return false;
  }
  return DecodeWav(bytes, out, error);
}

bool AudioClip::DecodeWav(const std::vector<unsigned char>& bytes, AudioClip& out, std::string& error) {
  out.samples.clear();
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
    error = "not a RIFF WAVE file";
    return false;
  }
  int channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  // Chunks follow one another, each padded to an even length.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
    const std::size_t size = U32(&bytes[at + 4]);
    const std::size_t body = at + 8;
    if (size > bytes.size() - body) {
      error = "the \"" + id + "\" chunk is cut off";
      return false;
    }
    if (id == "fmt ") {
      if (size < 16) {
        error = "the format chunk is too short";
        return false;
      }
      if (U16(&bytes[body]) != 1) {
        error = "only uncompressed PCM is supported";
        return false;
      }
      channels = U16(&bytes[body + 2]);
      rate = U32(&bytes[body + 4]);
      bits = U16(&bytes[body + 14]);
    } else if (id == "data") {
      data = &bytes[body];
      dataSize = size;
    }
    at = body + size + (size & 1);
  }
  if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000) {
    error = "the format must be 8- or 16-bit PCM, mono or stereo, 1 to 192 kHz";
    return false;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(channels * bits / 8);
  const std::size_t frames = data ? dataSize / frameBytes : 0;
  if (frames == 0) {
    error = "there is no sound data";
    return false;
  }
  const auto sample = [&](std::size_t frame, int channel) {
    const unsigned char* p = data + frame * frameBytes + static_cast<std::size_t>(channel * bits / 8);
    if (bits == 8) return (static_cast<float>(*p) - 128.0f) / 128.0f;
    return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
  };
  // Mono plays on both sides. At the mixer's rate every frame is taken as it
  // is: the resampling below gives exactly these values (each weight is 0).
  if (rate == static_cast<std::uint32_t>(kSampleRate)) {
    out.samples.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
      out.samples[i * 2] = sample(i, 0);
      out.samples[i * 2 + 1] = sample(i, channels == 2 ? 1 : 0);
    }
    return true;
  }
  // Linear resampling to the mixer's rate.
  const double step = static_cast<double>(rate) / kSampleRate;
  const std::size_t outFrames = static_cast<std::size_t>(static_cast<double>(frames) / step);
  out.samples.resize(outFrames * 2);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double at = static_cast<double>(i) * step;
    const std::size_t f0 = static_cast<std::size_t>(at);
    const std::size_t f1 = f0 + 1 < frames ? f0 + 1 : f0;
    const float t = static_cast<float>(at - static_cast<double>(f0));
    for (int c = 0; c < 2; ++c) {
      const int from = channels == 2 ? c : 0;
      out.samples[i * 2 + static_cast<std::size_t>(c)] = sample(f0, from) + (sample(f1, from) - sample(f0, from)) * t;
    }
  }
  return true;
}

}  // namespace reaper
