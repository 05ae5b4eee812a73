/*
 * Finds sprite pictures by path through one shared map, loading the picture and its optional
 * settings file on a miss. Get and Find share the same loader but treat failure differently: Get
 * stores a checker under the key, while Find stores successes only and so tries the disk again
 * next time. Assets are owned by a separate list, which lets the map be emptied without ending the
 * life of an asset.
 */
#include "engine/render/SpriteLibrary.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/JsonNumber.h"
#include "engine/scene/Resources.h"

namespace reaper::SpriteLibrary {
namespace {

struct State {
  // Two spellings of one path may point to the same asset. The transparent std::less<> lets find
  // take a string_view without building a string.
  std::map<std::string, SpriteAsset*, std::less<>> byPath;
  // Every asset ever made, so that pointers survive Clear.
  std::vector<std::unique_ptr<SpriteAsset>> owned;
  // Starts at 1, so the default serial 0 never belongs to an asset made here. Clear leaves the
  // counter alone: a reloaded sprite gets a new serial and cannot be taken for its older self.
  std::uint64_t nextSerial = 1;
};

State& GetState() {
  static State* state = new State();  // pointers into it are held until exit
  return *state;
}

// "Common/coin" and "Atlas/Common/coin.png" both become "Atlas/Common/coin".
std::string Normalise(std::string_view path) {
  constexpr std::string_view kPrefix = "Atlas/";
  constexpr std::string_view kExt = ".png";
  if (path.size() >= kExt.size() && path.substr(path.size() - kExt.size()) == kExt) path.remove_suffix(kExt.size());
  if (path.substr(0, kPrefix.size()) == kPrefix) path.remove_prefix(kPrefix.size());
  return std::string(kPrefix) + std::string(path);
}

// The raw pointer stays good when the list grows, because growth moves the unique_ptrs and not the
// assets they own.
SpriteAsset* Make(std::string path) {
  State& s = GetState();
  auto asset = std::make_unique<SpriteAsset>();
  asset->path = std::move(path);
  asset->serial = s.nextSerial++;
  SpriteAsset* raw = asset.get();
  s.owned.push_back(std::move(asset));
  return raw;
}

// A picture without a settings file keeps the defaults and logs nothing.
void ReadBorder(const std::string& path, SpriteAsset& asset) {
  const auto file = Resources::Locate(path + ".json", {});
  if (!file) return;
  const auto text = Resources::LoadText(path + ".json");
  // With exceptions turned off, bad JSON gives a discarded value; it is no object, so it falls
  // through to the warning at the end.
  const nlohmann::json j = nlohmann::json::parse(text ? *text : std::string(), nullptr, false);
  // Handled before the border, so a good value stays even when the border is refused.
  if (const auto ppu = j.is_object() ? j.find("pixelsPerUnit") : j.end(); ppu != j.end()) {
    const float v = ppu->is_number() ? JsonNumber::ToFloat(*ppu) : 0.0f;
    if (v >= 0.25f && v <= 8.0f)
      asset.pixelsPerUnit = v;
    else
      Log::Warning("sprite settings " + file->string() + ": pixelsPerUnit " + ppu->dump() +
                   " is not a number from 0.25 to 8; 1 used");
  }
  const auto it = j.is_object() ? j.find("border") : j.end();
  if (j.is_object() && it != j.end() && it->is_array() && it->size() == 4) {
    bool ok = true;
    for (std::size_t i = 0; i < 4; ++i) {
      // Once one entry fails, ok stays false and no later entry is written.
      ok = ok && (*it)[i].is_number() && JsonNumber::ToFloat((*it)[i]) >= 0.0f;
      if (ok) asset.border[i] = JsonNumber::ToFloat((*it)[i]);
    }
    if (ok) return;
  }
  // Undoes a partly read border: [4, 4, -1, 4] has already stored two 4s when the third entry
  // fails.
  asset.border = {};
  Log::Warning("sprite settings " + file->string() +
               " are not {\"border\": [left, bottom, right, top]} in pixels; the sprite is stretched whole");
}

// Loads or fails; `error` says why it failed.
SpriteAsset* Load(const std::string& path, std::string& error) {
  if (!Resources::IsSafePath(path)) {
    error = "the path leaves the assets folder";
    return nullptr;
  }
  const auto file = Resources::Locate(path, {".png"});
  if (!file) {
    error = "no file " + (Resources::Root() / (path + ".png")).string();
    return nullptr;
  }
  auto bitmap = Bitmap::LoadPng(*file, error);
  if (!bitmap) return nullptr;
  SpriteAsset* asset = Make(path);
  asset->bitmap = std::move(*bitmap);
  ReadBorder(path, *asset);
  return asset;
}

}  // namespace

const SpriteAsset* Find(std::string_view path) {
  State& s = GetState();
  const std::string key = Normalise(path);
  auto it = s.byPath.find(key);
  // The map may hold a checker left by an earlier Get; callers here must see that as nullptr.
  if (it != s.byPath.end()) return it->second->missing ? nullptr : it->second;
  std::string error;
  SpriteAsset* asset = Load(key, error);
  if (asset) s.byPath.emplace(key, asset);
  return asset;
}

const SpriteAsset& Get(std::string_view path) {
  State& s = GetState();
  // Fast path without building a string: the exact key is already known.
  if (auto it = s.byPath.find(path); it != s.byPath.end()) return *it->second;
  const std::string key = Normalise(path);
  if (auto it = s.byPath.find(key); it != s.byPath.end()) {
    // Inserting into a std::map leaves iterators valid, so `it` can still be read below.
    s.byPath.emplace(std::string(path), it->second);  // the short form is found at once next time
    return *it->second;
  }
  std::string error;
  SpriteAsset* asset = Load(key, error);
  if (!asset) {
    Log::Warning("sprite \"" + key + "\" cannot be loaded (" + error + "); drawing the magenta checker in its place");
    asset = Make(key);
    asset->bitmap = Bitmap::Checker(32, 4);
    asset->missing = true;
  }
  s.byPath.emplace(key, asset);
  if (key != path) s.byPath.emplace(std::string(path), asset);
  return *asset;
}

const SpriteAsset& Get(std::string_view pack, std::string_view name) {
  std::string path;
  path.reserve(pack.size() + name.size() + 1);
  path.append(pack).append("/").append(name);
  return Get(path);
}

// Built on the first call and never entered in the map, so Clear does not affect it.
const SpriteAsset& White() {
  static const SpriteAsset* white = [] {
    SpriteAsset* a = Make("(white)");
    a->bitmap = Bitmap::Solid(4, 4, Color::White());
    return a;
  }();
  return *white;
}

void Clear() { GetState().byPath.clear(); }

}  // namespace reaper::SpriteLibrary
