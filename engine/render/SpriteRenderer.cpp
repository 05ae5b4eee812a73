/*
 * Points the component at pictures held by SpriteLibrary and fills its drawing settings from
 * template JSON. It keeps just a pointer to the shared asset, so it neither loads nor frees pixels
 * itself.
 */
#include "engine/render/SpriteRenderer.h"

#include <string>

#include "engine/render/RenderJson.h"

namespace reaper {

void SpriteRenderer::SetSprite(std::string_view path) { sprite_ = &SpriteLibrary::Get(path); }

void SpriteRenderer::SetSprite(std::string_view pack, std::string_view name) {
  sprite_ = &SpriteLibrary::Get(pack, name);
}

void SpriteRenderer::Read(const nlohmann::json& properties) {
  std::string sprite;
  RenderJson::ReadString(properties, "sprite", sprite, "SpriteRenderer");
  // An empty name keeps the sprite already set instead of asking the library for it.
  if (!sprite.empty()) SetSprite(sprite);
  RenderJson::ReadColor(properties, "color", color_, "SpriteRenderer");
  RenderJson::ReadVec2(properties, "size", size_, "SpriteRenderer");
  RenderJson::ReadBool(properties, "billboard", billboard_, "SpriteRenderer");
  RenderJson::ReadInt(properties, "sortingOrder", sortingOrder_, "SpriteRenderer");
}

}  // namespace reaper
