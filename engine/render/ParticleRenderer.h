#pragma once

#include <string_view>

#include "engine/render/SpriteLibrary.h"
#include "engine/scene/Component.h"

namespace reaper {

// Optional look of the ParticleSystem on the same object: the sprite each
// particle is drawn with (a camera-facing quad of the particle's size and
// colour). Without this component particles draw as soft dots
// ("Common/circle").
class ParticleRenderer : public Component {
  REAPER_COMPONENT(ParticleRenderer)

  // "pack/name" as for SpriteRenderer; a missing file draws the checker.
  void SetSprite(std::string_view path) { sprite_ = &SpriteLibrary::Get(path); }
  const SpriteAsset* Sprite() const { return sprite_; }
  // Breaks ties with other transparent things at the same depth.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Adds light instead of covering what is behind (glows, sparks, souls).
  bool Additive() const { return additive_; }
  void SetAdditive(bool additive) { additive_ = additive; }

  // Template keys: "sprite", "sortingOrder", "additive" (default false).
  void Read(const nlohmann::json& properties) override;

  // The sprite particles draw with when an object has no ParticleRenderer.
  static const SpriteAsset& DefaultSprite();

 private:
  const SpriteAsset* sprite_ = nullptr;
  int sortingOrder_ = 0;
  bool additive_ = false;
};

}  // namespace reaper
