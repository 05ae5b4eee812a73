/*
 * Stores which sprite an image shows and how it is filled, for a renderer to read. Template values
 * for the sprite and the fill amount pass through the same setters as calls from code, so the
 * version counter and the range hold either way.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiJson.h"

namespace reaper {

void Image::SetSprite(std::string pack, std::string name) {
  // Setting the same sprite again leaves the version alone, so repeated calls do not upset a
  // cached lookup.
  if (pack == spritePack_ && name == spriteName_) return;
  spritePack_ = std::move(pack);
  spriteName_ = std::move(name);
  ++spriteVersion_;
}

void Image::ClearSprite() { SetSprite({}, {}); }

// Infinities also become 0, even the positive one, because the finite check comes before the
// clamp.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f; }

void Image::Read(const nlohmann::json& p) {
  Graphic::Read(p);
  // Both names are gathered before one SetSprite call, so the version rises at most once and never
  // for a half-changed pair.
  std::string pack = spritePack_, name = spriteName_;
  UiJson::ReadString(p, "spritePack", pack);
  UiJson::ReadString(p, "spriteName", name);
  SetSprite(std::move(pack), std::move(name));
  std::string s;
  if (UiJson::ReadString(p, "imageType", s)) {
    if (s == "Simple")
      type_ = ImageType::Simple;
    else if (s == "Sliced")
      type_ = ImageType::Sliced;
    else if (s == "Filled")
      type_ = ImageType::Filled;
    else
      Log::Error("Image on " + GetGameObject().Name() + ": unknown type \"" + s + "\"; Simple used");
  }
  if (UiJson::ReadString(p, "fillMethod", s)) {
    if (s == "Horizontal")
      fillMethod_ = FillMethod::Horizontal;
    else if (s == "Vertical")
      fillMethod_ = FillMethod::Vertical;
    else if (s == "Radial360")
      fillMethod_ = FillMethod::Radial360;
    else
      Log::Error("Image on " + GetGameObject().Name() + ": unknown fillMethod \"" + s + "\"; Horizontal used");
  }
  UiJson::ReadInt(p, "fillOrigin", fillOrigin_);
  float fill = fillAmount_;
  UiJson::ReadFloat(p, "fillAmount", fill);
  SetFillAmount(fill);
  UiJson::ReadBool(p, "preserveAspect", preserveAspect_);
}

}  // namespace reaper
