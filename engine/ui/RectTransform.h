#pragma once

#include <array>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {

class Canvas;

// An axis-aligned rectangle: (x, y) is the bottom-left corner; y grows upwards.
struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const UiRect&) const = default;
};

// The layout box of a UI object, on the same object as its Transform, in
// canvas units (a portrait screen canvas is 750 units wide).
//
// Anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1
// top-right); the anchored box is stretched between them, and sizeDelta adds
// to its size. The pivot (fractions of the own rectangle) is the point that
// sits at the anchor reference point (the anchor box at the pivot's fraction)
// plus anchoredPosition.
//
// How it drives the Transform: the Transform's local position (x, y) is the
// pivot's position in the parent's local space, whose origin is the parent's
// pivot (the parent's RectTransform; a parent without one counts as a zero
// rectangle at its origin). Setters and ApplyLayout write local x and y
// (z is left alone); Transform rotation and scale apply as usual around the
// pivot. When something else moved the Transform (a tween of the local
// position) the next ApplyLayout takes that move over into anchoredPosition,
// so Transform tweens and anchored layout do not fight. A template's
// "position" x and y on a UI object are therefore replaced by the layout
// (its z stays); place UI objects with "anchoredPosition".
//
// Template keys: "anchorMin", "anchorMax", "pivot", "anchoredPosition",
// "sizeDelta" (each [x, y]). Defaults: anchors and pivot at the centre
// (0.5, 0.5), position 0, size 100 x 100.
class RectTransform final : public Component {
  REAPER_COMPONENT(RectTransform)

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const;
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // Whether the anchors are fractions of the parent's rectangle less the
  // screen's safe-area insets (Canvas::SafeInsets): for an object whose
  // parent covers the screen canvas, such as a window's content, which then
  // keeps clear of a phone's notch and home bar. Template key "safeArea".
  bool InsideSafeArea() const { return insideSafeArea_; }
  void SetInsideSafeArea(bool inside) { insideSafeArea_ = inside; }

  // The own rectangle in own local space: the pivot is at (0, 0).
  UiRect Rect() const;
  Vec2 Size() const { return Rect().Size(); }
  // The pivot's position in the parent's local space (what goes into the
  // Transform's local x, y).
  Vec2 LayoutPosition() const;
  // The own rectangle in the parent's local space, ignoring own rotation and scale.
  UiRect RectInParent() const;

  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(std::array<Vec3, 4>& out) const;
  // Corners in the space of the canvas this object is drawn on, with (0, 0)
  // at the canvas's bottom-left; false (corners zero) outside any canvas.
  bool GetCanvasCorners(std::array<Vec2, 4>& out) const;
  // Axis-aligned bounds of the canvas corners.
  UiRect CanvasRect() const;

  // Writes the layout into the Transform's local x, y (see above).
  void ApplyLayout();

  // The root canvas above (or on) this object; nullptr outside any canvas.
  Canvas* GetCanvas() const;

  void Read(const nlohmann::json& properties) override;
  void Awake() override;

 private:
  friend class Canvas;
  // The parent's rectangle in its own local space.
  UiRect ParentRect() const;
  // What the anchors are fractions of: the parent's rectangle, less the
  // safe-area insets when this object keeps inside them.
  UiRect AnchorRect() const;
  // Takes over a move of the Transform made since the last write.
  void AdoptTransformMove() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  mutable Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100.0f, 100.0f};
  mutable Vec2 written_{};  // local x, y as last written, to notice moves by others
  mutable bool hasWritten_ = false;
  bool insideSafeArea_ = false;
  Canvas* ownCanvas_ = nullptr;  // a root canvas on this object sizes the rectangle itself
};

}  // namespace reaper
