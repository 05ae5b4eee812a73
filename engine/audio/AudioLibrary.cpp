/*
 * Decodes a sound on the first request for its path and answers later requests from a map that
 * lives as long as the process. The key is the path as given, so the same file asked for with and
 * without its extension is held twice.
 */
#include "engine/audio/AudioLibrary.h"

#include <map>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Resources.h"

namespace reaper::AudioLibrary {

const AudioClip* Get(std::string_view path) {
  // nullptr entries remember failed paths, so each is reported once.
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> cache;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second.get();
  auto clip = std::make_unique<AudioClip>();
  clip->path = std::string(path);
  std::string error;
  if (!Resources::IsSafePath(path)) {
    error = "the path leaves the assets folder";
    clip.reset();
  } else if (auto file = Resources::Locate(path, {".wav"})) {
    if (!AudioClip::LoadWav(*file, *clip, error)) clip.reset();
  } else {
    error = "no .wav file there";
    clip.reset();
  }
  // Must come before the move below, which leaves clip null even for a good sound.
  if (!clip) Log::Warning("sound \"" + std::string(path) + "\" cannot be loaded (" + error + "); it stays silent");
  return cache.emplace(std::string(path), std::move(clip)).first->second.get();
}

}  // namespace reaper::AudioLibrary
