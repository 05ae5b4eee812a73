#pragma once

#include <cstddef>

#include "engine/audio/AudioClip.h"

struct stb_vorbis;

namespace reaper {

// Plays a streamed clip (AudioClip::Streamed) by decoding its Ogg Vorbis
// bytes a little at a time. Opening allocates the decoder's buffers; reading,
// looping and rewinding allocate nothing.
class AudioStream {
 public:
  AudioStream() = default;
  ~AudioStream() { Close(); }
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Starts `clip` from its beginning; false (and closed) when it is not a
  // streamed clip or its bytes no longer decode.
  bool Open(const AudioClip& clip);
  void Close();
  bool IsOpen() const { return vorbis_ != nullptr; }
  const AudioClip* Clip() const { return clip_; }

  // Writes `frames` stereo frames (2 floats each, mono played on both
  // sides) into `out`, going on from the beginning at the end. Returns the
  // frames written: fewer only when the file fails to decode, the rest
  // being silence.
  std::size_t ReadLooping(float* out, std::size_t frames);
  void Rewind();

 private:
  stb_vorbis* vorbis_ = nullptr;
  const AudioClip* clip_ = nullptr;
  int channels_ = 0;
};

}  // namespace reaper
