#pragma once

#include <string_view>

#include "engine/audio/AudioClip.h"

namespace reaper::AudioLibrary {

enum class Keep {
  Decoded,   // short effects: decoded whole when first asked for
  Streamed,  // the music: kept as its Ogg Vorbis bytes, decoded as it plays
};

// The sound at a resource path ("Sound/kill"; ".ogg" or ".wav" may be left
// off, an Ogg Vorbis file found first), loaded once and kept for the process.
// nullptr (silence) when the file is missing or damaged: one warning per path
// names it and the reason.
const AudioClip* Get(std::string_view path, Keep keep = Keep::Decoded);

}  // namespace reaper::AudioLibrary
