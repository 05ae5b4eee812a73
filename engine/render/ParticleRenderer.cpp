#include "engine/render/ParticleRenderer.h"

#include <string>

#include "engine/render/RenderJson.h"

namespace reaper {

void ParticleRenderer::Read(const nlohmann::json& properties) {
  std::string sprite;
  RenderJson::ReadString(properties, "sprite", sprite, "ParticleRenderer");
  if (!sprite.empty()) SetSprite(sprite);
  RenderJson::ReadInt(properties, "sortingOrder", sortingOrder_, "ParticleRenderer");
  RenderJson::ReadBool(properties, "additive", additive_, "ParticleRenderer");
}

const SpriteAsset& ParticleRenderer::DefaultSprite() {
  // Found by its exact key after the first frame: no allocation.
  return SpriteLibrary::Get("Common/circle");
}

}  // namespace reaper
