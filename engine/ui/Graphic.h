#pragma once

#include <array>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace reaper {

class RectTransform;
class Canvas;

// Something drawn in its RectTransform's rectangle (Image, Text). Only
// graphics with raycastTarget take taps.
//
// Template keys: "color" ([r, g, b(, a)] in 0..1, or "#RRGGBB" / "#RRGGBBAA"),
// "raycastTarget" (default true).
class Graphic : public Component {
 public:
  const Color& GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Sets only the colour's alpha.
  void SetAlpha(float a) { color_.a = a; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  // The RectTransform on the same object (added if the object has none).
  RectTransform& GetRectTransform() const;
  Canvas* GetCanvas() const;
  // Whether the screen point (pixels, bottom-left origin) lies in the rectangle,
  // as drawn through every Transform above (rotation and scale included).
  bool ContainsScreenPoint(Vec2 screen) const;

  // Fades the colour's alpha to `to` (tween target: this graphic).
  Tween DoFade(float to, float seconds);

  void Read(const nlohmann::json& properties) override;
  // Kills this graphic's fades; the destructor too, since an object that was
  // never active gets no OnDestroy.
  ~Graphic() override;
  void OnDestroy() override;

  // Parses a colour as the templates write it; false leaves `out` alone.
  static bool ParseColor(const nlohmann::json& value, Color& out);

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  mutable RectTransform* rect_ = nullptr;
};

}  // namespace reaper
