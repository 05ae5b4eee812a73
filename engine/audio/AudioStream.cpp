/*
 * Decodes a clip's Vorbis bytes piece by piece into stereo frames, starting over at the end. Open
 * hands the decoder the clip's own `encoded` buffer, so the clip must stay alive and unchanged
 * until Close; the decoder keeps the position between calls of ReadLooping.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>
#include <climits>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace reaper {

bool AudioStream::Open(const AudioClip& clip) {
  Close();
  if (!clip.Streamed() || clip.encoded.size() > static_cast<std::size_t>(INT_MAX)) return false;
  int code = 0;
  vorbis_ = stb_vorbis_open_memory(clip.encoded.data(), static_cast<int>(clip.encoded.size()), &code, nullptr);
  if (!vorbis_) return false;
  channels_ = stb_vorbis_get_info(vorbis_).channels;
  if (channels_ < 1 || channels_ > 2) {
    Close();
    return false;
  }
  clip_ = &clip;
  return true;
}

void AudioStream::Close() {
  if (vorbis_) stb_vorbis_close(vorbis_);
  vorbis_ = nullptr;
  clip_ = nullptr;
  channels_ = 0;
}

void AudioStream::Rewind() {
  if (vorbis_) stb_vorbis_seek_start(vorbis_);
}

std::size_t AudioStream::ReadLooping(float* out, std::size_t frames) {
  std::size_t done = 0;
  bool rewound = false;  // a file that gives nothing right after a rewind is damaged: no endless loop
  while (vorbis_ && done < frames) {
    const std::size_t want = std::min<std::size_t>(frames - done, 4096);
    float* at = out + done * 2;
    // The size goes in as floats and comes back as frames. Mono fills just the first half of the
    // space, which leaves room to spread it.
    const int got =
        stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, at, static_cast<int>(want) * channels_);
    if (got <= 0) {
      if (rewound) break;
      stb_vorbis_seek_start(vorbis_);
      rewound = true;
      continue;
    }
    rewound = false;
    const std::size_t n = static_cast<std::size_t>(got);
    if (channels_ == 1) {
      // Spread mono over both sides, from the end so nothing is overwritten before it is read.
      for (std::size_t i = n; i-- > 0;) at[i * 2] = at[i * 2 + 1] = at[i];
    }
    done += n;
  }
  // Without an open decoder the loop does not run, so the whole buffer becomes silence and 0 is
  // returned.
  std::fill(out + done * 2, out + frames * 2, 0.0f);
  return done;
}

}  // namespace reaper
