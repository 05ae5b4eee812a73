#pragma once

#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/Component.h"

namespace reaper {

// A sprite drawn in the world as a transparent quad: on its object's XY
// plane (facing -Z), or turned towards the camera when `billboard` is set.
// Transparent things draw after the solid ones, farthest first.
class SpriteRenderer : public Component {
  REAPER_COMPONENT(SpriteRenderer)

  // "Common/coin" or "Atlas/Common/coin": the picture at
  // Atlas/{pack}/{name}.png. A missing file draws the magenta checker.
  void SetSprite(std::string_view path);
  void SetSprite(std::string_view pack, std::string_view name);
  // Shows no picture: the quad is drawn in plain colour.
  void ClearSprite() { sprite_ = nullptr; }
  const SpriteAsset* Sprite() const { return sprite_; }

  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // World units before the object's scale; the pivot is the centre.
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  bool Billboard() const { return billboard_; }
  void SetBillboard(bool on) { billboard_ = on; }
  // Breaks ties between sprites at the same depth: higher draws later (on top).
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Template keys: "sprite" ("pack/name"), "color", "size" [w, h],
  // "billboard", "sortingOrder".
  void Read(const nlohmann::json& properties) override;

 private:
  const SpriteAsset* sprite_ = nullptr;
  Color color_ = Color::White();
  Vec2 size_{1.0f, 1.0f};
  bool billboard_ = false;
  int sortingOrder_ = 0;
};

}  // namespace reaper
