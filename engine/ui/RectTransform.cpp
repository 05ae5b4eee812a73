/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a Transform
 * position. Rect() works recursively from the parent's rectangle, LayoutPosition() finds where the
 * pivot lands in the parent, and ApplyLayout() writes that to the Transform. The last written
 * position is remembered, so code that moves the Transform directly has its move folded into the
 * anchored position instead of being overwritten. Corner and canvas queries go through the
 * Transforms, so they reflect the layout last applied.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiJson.h"

namespace reaper {
namespace {
// The pivot is the local origin: size 100 x 40 with pivot (0.5, 0.5) starts at (-50, -20).
UiRect RectAroundPivot(Vec2 size, Vec2 pivot) { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
}  // namespace

void RectTransform::AdoptTransformMove() const {
  if (!hasWritten_) return;
  const Vec3 local = GetTransform().LocalPosition();
  const Vec2 now{local.x, local.y};
  if (now == written_) return;
  // Written at x = 10 and found at x = 25, the anchored position gains 15. Updating `written_` as
  // well keeps the next call from adding the same move again.
  anchoredPosition_ += now - written_;
  written_ = now;
}

Vec2 RectTransform::AnchoredPosition() const {
  AdoptTransformMove();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vec2 v) {
  anchorMin_ = v;
  ApplyLayout();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  anchorMax_ = v;
  ApplyLayout();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  ApplyLayout();
}

void RectTransform::SetPivot(Vec2 v) {
  pivot_ = v;
  ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  hasWritten_ = false;  // an explicit position wins over any earlier Transform move
  anchoredPosition_ = v;
  ApplyLayout();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  ApplyLayout();
}

UiRect RectTransform::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  // Without a parent, or a RectTransform on it, anchors act on an empty rectangle at the origin
  // and the size is sizeDelta alone.
  if (!parent) return {};
  const RectTransform* prt = parent->GetGameObject().GetComponent<RectTransform>();
  return prt ? prt->Rect() : UiRect{};
}

UiRect RectTransform::AnchorRect() const {
  UiRect p = ParentRect();
  if (!insideSafeArea_) return p;
  const Canvas::Insets in = Canvas::SafeInsets();
  p.x += in.left;
  p.y += in.bottom;
  p.width = std::max(0.0f, p.width - in.left - in.right);
  p.height = std::max(0.0f, p.height - in.bottom - in.top);
  return p;
}

UiRect RectTransform::Rect() const {
  // A screen-space root canvas takes its size from the screen; its anchors and sizeDelta play no
  // part.
  if (ownCanvas_ && ownCanvas_->IsRoot() && ownCanvas_->GetRenderMode() == RenderMode::ScreenSpace)
    return RectAroundPivot(ownCanvas_->Size(), pivot_);
  const UiRect p = AnchorRect();
  // Anchors 0 to 1 across a 750-wide parent with a sizeDelta of -40 give a width of 710; equal
  // anchors leave just sizeDelta.
  const Vec2 size = Vec2::Scale(anchorMax_ - anchorMin_, p.Size()) + sizeDelta_;
  return RectAroundPivot(size, pivot_);
}

Vec2 RectTransform::LayoutPosition() const {
  const UiRect p = AnchorRect();
  const Vec2 lo = p.Min() + Vec2::Scale(anchorMin_, p.Size());
  const Vec2 hi = p.Min() + Vec2::Scale(anchorMax_, p.Size());
  // With equal anchors `lo` and `hi` coincide and the pivot drops out; with stretched ones it
  // picks the reference point between them.
  return lo + Vec2::Scale(hi - lo, pivot_) + AnchoredPosition();
}

UiRect RectTransform::RectInParent() const {
  const UiRect r = Rect();
  const Vec2 at = LayoutPosition();
  return {at.x + r.x, at.y + r.y, r.width, r.height};
}

void RectTransform::GetWorldCorners(std::array<Vec3, 4>& out) const {
  const UiRect r = Rect();
  const Transform& t = GetTransform();
  out[0] = t.TransformPoint({r.x, r.y, 0.0f});
  out[1] = t.TransformPoint({r.x, r.y + r.height, 0.0f});
  out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
  out[3] = t.TransformPoint({r.x + r.width, r.y, 0.0f});
}

bool RectTransform::GetCanvasCorners(std::array<Vec2, 4>& out) const {
  Canvas* canvas = GetCanvas();
  if (!canvas) {
    out = {};
    return false;
  }
  std::array<Vec3, 4> world;
  GetWorldCorners(world);
  const Transform& ct = canvas->GetTransform();
  const UiRect cr = canvas->GetRectTransform().Rect();
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec3 local = ct.InverseTransformPoint(world[i]);
    // Subtracting the canvas rectangle's corner moves the origin from the canvas pivot to its
    // bottom-left.
    out[i] = {local.x - cr.x, local.y - cr.y};
  }
  return true;
}

UiRect RectTransform::CanvasRect() const {
  std::array<Vec2, 4> c;
  if (!GetCanvasCorners(c)) return {};
  // Bounds of all four corners, since rotation or a negative scale can make any of them the
  // lowest.
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::ApplyLayout() {
  // A root canvas is placed by its render mode, not by a parent.
  if (ownCanvas_ && ownCanvas_->IsRoot()) return;
  // This also adopts a pending Transform move, so it must run before the position is overwritten.
  // Local z is kept, as layout governs x and y only.
  const Vec2 at = LayoutPosition();
  Transform& t = GetTransform();
  const Vec3 local = t.LocalPosition();
  t.SetLocalPosition({at.x, at.y, local.z});
  written_ = at;
  hasWritten_ = true;
}

Canvas* RectTransform::GetCanvas() const {
  Canvas* found = nullptr;
  // The walk continues to the top and keeps the last match, so nested canvases resolve to the
  // outermost one.
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
  return found;
}

void RectTransform::Read(const nlohmann::json& p) {
  UiJson::ReadVec2(p, "anchorMin", anchorMin_);
  UiJson::ReadVec2(p, "anchorMax", anchorMax_);
  UiJson::ReadVec2(p, "pivot", pivot_);
  UiJson::ReadVec2(p, "anchoredPosition", anchoredPosition_);
  UiJson::ReadVec2(p, "sizeDelta", sizeDelta_);
  UiJson::ReadBool(p, "safeArea", insideSafeArea_);
  // The loaded position counts as explicit, so an earlier Transform move isn't added to it.
  // Nothing is placed until the next ApplyLayout.
  hasWritten_ = false;
}

void RectTransform::Awake() {
  if (!ownCanvas_) ownCanvas_ = GetGameObject().GetComponent<Canvas>();
  ApplyLayout();
}

}  // namespace reaper
