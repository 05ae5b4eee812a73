#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace reaper {

enum class ImageType { Simple, Sliced, Filled };
// How a Filled image hides the part beyond its fill amount. Horizontal fills
// from the left (origin 0) or the right (origin 1); Vertical from the bottom
// (0) or the top (1); Radial360 clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite from an atlas pack ("Atlas/{pack}/{name}"), tinted by the colour.
// An image without a sprite draws a plain rectangle of its colour.
//
// Template keys: those of Graphic, "spritePack", "spriteName", "imageType"
// ("Simple" | "Sliced" | "Filled"; "type" names the component), "fillMethod" ("Horizontal" | "Vertical" |
// "Radial360"), "fillOrigin" (int), "fillAmount" (0..1), "preserveAspect".
class Image final : public Graphic {
  REAPER_COMPONENT(Image)

  const std::string& SpritePack() const { return spritePack_; }
  const std::string& SpriteName() const { return spriteName_; }
  void SetSprite(std::string pack, std::string name);
  void ClearSprite();
  bool HasSprite() const { return !spriteName_.empty(); }
  // Bumped whenever the sprite changes, so a renderer can cache the lookup.
  unsigned SpriteVersion() const { return spriteVersion_; }

  ImageType Type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1; NaN counts as 0.
  void SetFillAmount(float amount);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }

  void Read(const nlohmann::json& properties) override;

 private:
  std::string spritePack_;
  std::string spriteName_;
  unsigned spriteVersion_ = 0;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

}  // namespace reaper
