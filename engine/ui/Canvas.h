#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace reaper {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpace, WorldSpace };

// One graphic to draw, back to front, with what its CanvasGroups make of it.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  float alpha = 1.0f;          // product of the CanvasGroup alphas above it
  bool blocksRaycasts = true;  // false under a group that lets taps through
  bool interactable = true;    // false under a non-interactable group
  // Under a RectMask: only the part inside `clip` (canvas units, the
  // overlap of every mask above) is drawn and tapped.
  bool clipped = false;
  UiRect clip{};
};

// A surface UI is drawn on. A root canvas (no Canvas above it) is drawn and
// hit-tested as a unit; a Canvas below another one is just part of its
// parent's drawing, its sort order ignored.
//
// Screen space: the canvas is Canvas::kReferenceWidth (750) units wide and
// 750 * Screen::Height() / Screen::Width() high, whatever its Transform says;
// one unit is ScaleFactor() = Screen::Width() / 750 pixels; canvas (0, 0) is
// the bottom-left of the screen.
// World space: the rectangle of its RectTransform (sizeDelta), placed in the
// world by its Transform (scale it down: one canvas unit is one world unit
// before scaling); taps are tested through Camera::Main().
//
// Root canvases draw world-space ones first, then screen-space ones; within
// each kind by sortOrder (higher over lower), equal orders in hierarchy order. Inside a canvas later siblings draw over
// earlier ones and children over their parents.
//
// A world-space canvas marked overWorld (a panel to read and tap) draws after
// every other see-through thing of the world, in sort order, so texts and
// effects in front of it never cover it; solid things in front still do.
//
// Template keys: "renderMode" ("ScreenSpace" | "WorldSpace"), "sortOrder" (int),
// "overWorld" (bool, world space only).
class Canvas final : public Component {
  REAPER_COMPONENT(Canvas)

  static constexpr float kReferenceWidth = 750.0f;

  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  bool OverWorld() const { return overWorld_; }
  void SetOverWorld(bool over) { overWorld_ = over; }
  bool IsRoot() const;

  // Size in canvas units (see above).
  Vec2 Size() const;
  // Screen pixels per canvas unit (screen space); 1 for world space.
  float ScaleFactor() const;
  Vec2 ScreenToCanvas(Vec2 pixels) const { return pixels / ScaleFactor(); }
  Vec2 CanvasToScreen(Vec2 units) const { return units * ScaleFactor(); }

  RectTransform& GetRectTransform() const;

  // Live root canvases, back to front.
  static void GetSortedCanvases(std::vector<Canvas*>& out);
  // This canvas's graphics (active objects, enabled graphics), back to front.
  void CollectGraphics(std::vector<UiDrawItem>& out) const;
  // Lays out grids, then writes every RectTransform's layout into its Transform
  // (active objects only). The renderer runs UpdateAllLayouts once per frame
  // before collecting graphics; PickGraphic runs it before each pick.
  void UpdateLayout();
  static void UpdateAllLayouts();
  // Placement that frames nobody draws put off and that a layout (so every
  // pick) needs done first, such as world labels turned to the camera: each
  // hook runs at the start of UpdateAllLayouts. A hook is added once and
  // stays for the process.
  static void AddBeforeLayout(void (*hook)());

  void Read(const nlohmann::json& properties) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpace;
  int sortOrder_ = 0;
  bool overWorld_ = false;
  mutable RectTransform* rect_ = nullptr;
};

}  // namespace reaper
