/*
 * Turns RIFF WAVE or Ogg Vorbis bytes into interleaved stereo floats at the mixer's rate, or holds
 * Vorbis bytes for later. Load reads the whole file into memory and picks the route by its first
 * four bytes. A Vorbis file already at the mixer's rate lands in `encoded` for streaming, or in
 * `undecoded` until Samples() first needs it; other input is decoded at once and goes through
 * Resample. Frames() tells the state of a clip by which of these vectors is filled.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

#include "engine/base/Log.h"

namespace reaper {
namespace {

// Linear resampling of interleaved float frames (mono or stereo) to the
// mixer's rate and to stereo; mono plays on both sides.
void Resample(const float* in, std::size_t frames, int channels, std::uint32_t rate, std::vector<float>& out) {
  // Mono plays on both sides. At the mixer's rate every frame is taken as it
  // is: the resampling below gives exactly these values (each weight is 0).
  if (rate == static_cast<std::uint32_t>(AudioClip::kSampleRate)) {
    out.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
      out[i * 2] = in[i * static_cast<std::size_t>(channels)];
      out[i * 2 + 1] = in[i * static_cast<std::size_t>(channels) + (channels == 2 ? 1 : 0)];
    }
    return;
  }
  const double step = static_cast<double>(rate) / AudioClip::kSampleRate;
  // Rounded down, so the last position stays below `frames`: 100 frames at 22050 Hz have a step of
  // 0.5 and give 200 frames, the last one at 99.5.
  const std::size_t outFrames = static_cast<std::size_t>(static_cast<double>(frames) / step);
  out.resize(outFrames * 2);
  const auto sample = [&](std::size_t frame, int channel) {
    return in[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
  };
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double at = static_cast<double>(i) * step;
    const std::size_t f0 = static_cast<std::size_t>(at);
    // The last frame has no successor and is blended with itself, which holds its value instead of
    // reading past the input.
    const std::size_t f1 = f0 + 1 < frames ? f0 + 1 : f0;
    // With a step of 0.5, output frame 3 lies at 1.5: f0 is 1, f1 is 2 and t is 0.5, the midpoint
    // of the two.
    const float t = static_cast<float>(at - static_cast<double>(f0));
    for (int c = 0; c < 2; ++c) {
      const int from = channels == 2 ? c : 0;
      out[i * 2 + static_cast<std::size_t>(c)] = sample(f0, from) + (sample(f1, from) - sample(f0, from)) * t;
    }
  }
}

bool ReadFile(const std::filesystem::path& file, std::vector<unsigned char>& bytes, std::string& error) {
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
  bytes.resize(static_cast<std::size_t>(size));
  // An empty file skips the read and succeeds with no bytes; the callers' format checks then
  // reject it.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "the file cannot be read";
    return false;
  }
  return true;
}

bool StartsWith(const std::vector<unsigned char>& bytes, const char* magic) {
  const std::string m(magic);
  return bytes.size() >= m.size() && std::equal(m.begin(), m.end(), bytes.begin(), [](char a, unsigned char b) {
           return static_cast<unsigned char>(a) == b;
         });
}

// On success the caller owns the decoder and must close it. The decoder reads from `bytes` in
// place, so the vector must outlive it.
stb_vorbis* OpenVorbis(const std::vector<unsigned char>& bytes, std::string& error) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    error = "not an Ogg Vorbis file";
    return nullptr;
  }
  int code = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
  if (!v) {
    error = "not a readable Ogg Vorbis file (decoder error " + std::to_string(code) + ")";
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.channels > 2 || info.sample_rate < 1000 || info.sample_rate > 192000) {
    error = "the Ogg Vorbis file must be mono or stereo, 1 to 192 kHz";
    stb_vorbis_close(v);
    return nullptr;
  }
  return v;
}

// Builds a little-endian value whatever the host's byte order: 44 AC 00 00 gives 0xAC44, which is
// 44100. The casts come before the shifts so that a high p[3] is not shifted into the sign of an
// int.
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool AudioClip::LoadWav(const std::filesystem::path& file, AudioClip& out, std::string& error) {
  std::vector<unsigned char> bytes;
  return ReadFile(file, bytes, error) && DecodeWav(bytes, out, error);
}

bool AudioClip::Load(const std::filesystem::path& file, AudioClip& out, std::string& error, bool stream) {
  std::vector<unsigned char> bytes;
  if (!ReadFile(file, bytes, error)) return false;
  if (StartsWith(bytes, "OggS")) {
    std::string streamError;
    // KeepVorbis gets a copy of `bytes`, so they are still there for the decoding below when it
    // refuses. Its reason is dropped because DecodeVorbis then reports its own.
    if (stream && KeepVorbis(bytes, out, streamError)) return true;
    // Kept undecoded (checked, with its length) when at the mixer's rate.
    AudioClip kept;
    // KeepVorbis fills `encoded`, which would make the clip count as streamed; a scratch clip
    // takes the result and its bytes move on to `undecoded`.
    if (!stream && KeepVorbis(bytes, kept, streamError)) {
      out.samples.clear();
      out.encoded.clear();
      out.streamFrames = 0;
      out.undecoded = std::move(kept.encoded);
      out.undecodedFrames = kept.streamFrames;
      return true;
    }
    return DecodeVorbis(bytes, out, error);
  }
  if (StartsWith(bytes, "RIFF")) return DecodeWav(bytes, out, error);
  error = "neither a RIFF WAVE nor an Ogg Vorbis file";
  return false;
}

const std::vector<float>& AudioClip::Samples() const {
  if (undecoded.empty()) return samples;
  AudioClip decoded;
  std::string error;
  if (DecodeVorbis(undecoded, decoded, error))
    samples = std::move(decoded.samples);
  else
    Log::Warning("sound " + path + " cannot be decoded (" + error + "); it plays as silence");
  // Dropped after a failure too, so that the decoding is not tried again and the warning comes
  // once. From here Frames() counts `samples`, which may differ from the length given before.
  undecoded.clear();
  undecoded.shrink_to_fit();
  undecodedFrames = 0;
  return samples;
}

bool AudioClip::DecodeVorbis(const std::vector<unsigned char>& bytes, AudioClip& out, std::string& error) {
  out.samples.clear();
  out.encoded.clear();
  out.streamFrames = 0;
  stb_vorbis* v = OpenVorbis(bytes, error);
  if (!v) return false;
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  std::vector<float> decoded;
  std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
  for (;;) {
    // The decoder takes the buffer size in floats but returns frames, hence the multiplication
    // when the chunk is appended. Zero ends the loop, and what was decoded up to then is kept.
    const int got =
        stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk.data(), static_cast<int>(chunk.size()));
    if (got <= 0) break;
    decoded.insert(decoded.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  stb_vorbis_close(v);
  const std::size_t frames = decoded.size() / static_cast<std::size_t>(info.channels);
  if (frames == 0) {
    error = "there is no sound data";
    return false;
  }
  Resample(decoded.data(), frames, info.channels, info.sample_rate, out.samples);
  return true;
}

bool AudioClip::KeepVorbis(std::vector<unsigned char> bytes, AudioClip& out, std::string& error) {
  stb_vorbis* v = OpenVorbis(bytes, error);
  if (!v) return false;
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  // Counted per channel, so this is the number of frames; it is found without decoding the whole
  // file.
  const unsigned length = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  // AudioStream does no resampling, so a file at another rate would play at the wrong speed.
  if (info.sample_rate != static_cast<unsigned>(kSampleRate)) {
    error = "only a file at " + std::to_string(kSampleRate) + " Hz is streamed";
    return false;
  }
  if (length == 0) {
    error = "there is no sound data";
    return false;
  }
  out.samples.clear();
  out.encoded = std::move(bytes);
  out.streamFrames = length;
  return true;
}

bool AudioClip::DecodeWav(const std::vector<unsigned char>& bytes, AudioClip& out, std::string& error) {
  out.samples.clear();
  out.encoded.clear();
  out.streamFrames = 0;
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
    // `body` is at most bytes.size() here, so the subtraction cannot wrap, whereas body + size
    // could where size_t has 32 bits.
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
  // Checked after the loop, so the order of the chunks does not matter; without a format chunk
  // `channels` is still 0 and fails here.
  if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000) {
    error = "the format must be 8- or 16-bit PCM, mono or stereo, 1 to 192 kHz";
    return false;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(channels * bits / 8);
  // A partial frame at the end is dropped: 10 data bytes of 16-bit stereo, at 4 bytes a frame,
  // give 2 frames.
  const std::size_t frames = data ? dataSize / frameBytes : 0;
  if (frames == 0) {
    error = "there is no sound data";
    return false;
  }
  std::vector<float> pcm(frames * static_cast<std::size_t>(channels));
  for (std::size_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      const unsigned char* p = data + f * frameBytes + static_cast<std::size_t>(c * bits / 8);
      // 8-bit samples are unsigned around 128 (0 gives -1, 128 gives 0); 16-bit ones are signed
      // (-32768 gives -1, 16384 gives 0.5).
      pcm[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          bits == 8 ? (static_cast<float>(*p) - 128.0f) / 128.0f
                    : static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    }
  }
  Resample(pcm.data(), frames, channels, rate, out.samples);
  return true;
}

}  // namespace reaper
