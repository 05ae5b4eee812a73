#pragma once

#include <string_view>

#include "engine/audio/AudioClip.h"

namespace reaper::AudioLibrary {

// The sound at a resource path ("Sound/kill"; ".wav" may be left off),
// decoded once and kept for the process. nullptr (silence) when the file is
// missing or damaged: one warning per path names it and the reason.
const AudioClip* Get(std::string_view path);

}  // namespace reaper::AudioLibrary
