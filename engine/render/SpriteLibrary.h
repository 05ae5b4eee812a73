#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Bitmap.h"

namespace reaper {

// A sprite picture as loaded from "Atlas/{pack}/{name}.png" under the
// resources root. Missing or unreadable files give a placeholder (magenta
// and black checker) with `missing` set, so the gap shows on screen.
struct SpriteAsset {
  std::string path;  // resource path without extension, "Atlas/Common/coin"
  Bitmap bitmap;
  bool missing = false;
  // Nine-slice borders in sprite pixels (left, bottom, right, top): the parts
  // a Sliced image keeps unstretched. From "Atlas/{pack}/{name}.json"
  // {"border": [l, b, r, t]} when that file exists, else zero.
  std::array<float, 4> border{};
  // Sprite pixels per canvas unit for a Sliced image's borders: a panel drawn
  // at twice its size ({"pixelsPerUnit": 2} beside the border) keeps its
  // corners as large on screen as a plain one and twice as sharp. 1 when the
  // settings file says nothing; a value outside 0.25..8 counts as 1.
  float pixelsPerUnit = 1.0f;
  // Unique for the process; the renderer keys its textures by it.
  std::uint64_t serial = 0;
};

// Loads sprites once and keeps them for the process (sprites are never
// unloaded in play). Lookups by a known path allocate nothing.
namespace SpriteLibrary {
// "Common/coin", "Atlas/Common/coin" or with ".png": all name the same file.
// Never null; a missing sprite logs one line the first time it is asked for.
const SpriteAsset& Get(std::string_view path);
const SpriteAsset& Get(std::string_view pack, std::string_view name);
// The sprite if its file exists and loads, else nullptr; logs nothing
// (callers that want their own log line use this).
const SpriteAsset* Find(std::string_view path);
// A plain white picture: images without a sprite draw with it.
const SpriteAsset& White();
// Forgets every loaded sprite (after the resources root changed). Pointers
// handed out before stay valid until the process ends.
void Clear();
}  // namespace SpriteLibrary

}  // namespace reaper
