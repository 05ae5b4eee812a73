#include "engine/audio/AudioLibrary.h"

#include <map>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Resources.h"

namespace reaper::AudioLibrary {

const AudioClip* Get(std::string_view path, Keep keep) {
  // nullptr entries remember failed paths, so each is reported once; a
  // streamed and a decoded copy of one file are two entries.
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> cache;
  const std::string key = std::string(keep == Keep::Streamed ? "stream:" : "") + std::string(path);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  auto clip = std::make_unique<AudioClip>();
  clip->path = std::string(path);
  std::string error;
  if (!Resources::IsSafePath(path)) {
    error = "the path leaves the assets folder";
    clip.reset();
  } else if (auto file = Resources::Locate(path, {".ogg", ".wav"})) {
    if (!AudioClip::Load(*file, *clip, error, keep == Keep::Streamed)) clip.reset();
  } else {
    error = "no .ogg or .wav file there";
    clip.reset();
  }
  if (!clip) Log::Warning("sound \"" + std::string(path) + "\" cannot be loaded (" + error + "); it stays silent");
  return cache.emplace(key, std::move(clip)).first->second.get();
}

}  // namespace reaper::AudioLibrary
