/*
 * Enlarges the parts of a window that hold text, each as far as the window's content leaves room.
 * Apply takes the rectangle of "Root" as that room, and ScalePieces walks down to the outermost
 * drawn, tapped or arranged objects with text in them and sets their local scale. FollowScreen
 * compares the screen with the state kept in `seen` and lays out the open windows again only when
 * it differs.
 */
#include "game/ui/TextSize.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/run/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LocalSave.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace reaper::TextSize {
namespace {

// Looks through the whole subtree, inactive objects included, so a label that is hidden now still
// counts.
bool HoldsText(const GameObject& go) {
  if (go.GetComponent<Text>()) return true;
  const Transform& t = go.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i)
    if (HoldsText(t.GetChild(i)->GetGameObject())) return true;
  return false;
}

// Something drawn, tapped or arranged: scaled as one piece with what it holds.
bool IsPiece(const GameObject& go) {
  return go.GetComponent<Graphic>() || go.GetComponent<Button>() || go.GetComponent<GridLayoutGroup>();
}

// The rectangle of `rect` in the local space of its ancestor `top`, from the
// layout alone (inactive objects included; scales and turns left out).
UiRect RectIn(const RectTransform& rect, const Transform& top) {
  // Adds up layout positions: a box at x 10 in a parent at x 50 gives 60. As scales are left out,
  // a scale set by an earlier Apply does not change the result of the next one.
  UiRect r = rect.RectInParent();
  for (const Transform* p = rect.GetTransform().Parent(); p && p != &top; p = p->Parent()) {
    const auto* pr = p->GetGameObject().GetComponent<RectTransform>();
    if (!pr) break;
    const Vec2 at = pr->LayoutPosition();
    r.x += at.x;
    r.y += at.y;
  }
  return r;
}

// How far `box` may grow about `pivot` and stay inside `room`, up to `most`.
float Fit(const UiRect& box, Vec2 pivot, const UiRect& room, float most) {
  // Each side allows free / need: with the pivot at 200, a right edge at 300 and the room ending
  // at 320, that is 120 / 100 = 1.2, which beats a wish for 1.25. A side that lies on the pivot
  // does not move and sets no limit. The result is at least 1, so a box already outside the room
  // is not shrunk.
  float s = most;
  const auto side = [&s](float free, float need) {
    if (need > 1e-3f) s = std::min(s, free / need);
  };
  side(pivot.x - room.x, pivot.x - box.x);
  side(room.Max().x - pivot.x, box.Max().x - pivot.x);
  side(pivot.y - room.y, pivot.y - box.y);
  side(room.Max().y - pivot.y, box.Max().y - pivot.y);
  return std::max(1.0f, s);
}

void ScalePieces(Transform& node, const Transform& content, const UiRect& room, float scale) {
  for (int i = 0; i < node.ChildCount(); ++i) {
    Transform& child = *node.GetChild(i);
    GameObject& go = child.GetGameObject();
    // Objects without text, such as plain icons, keep their size.
    if (!HoldsText(go)) continue;
    auto* rect = go.GetComponent<RectTransform>();
    if (!rect || !IsPiece(go)) {
      ScalePieces(child, content, room, scale);
      continue;
    }
    const UiRect box = RectIn(*rect, content);
    const Vec2 pivot(box.x + box.width * rect->Pivot().x, box.y + box.height * rect->Pivot().y);
    const float s = scale > 1.0f ? Fit(box, pivot, room, scale) : 1.0f;
    // The scale is replaced, not multiplied, so repeated calls do not add up. What lies inside a
    // grown piece is not visited, as it would grow twice.
    child.SetLocalScale(Vec3(s, s, 1.0f));
    // A backdrop stretched over the whole content cannot grow: what it holds can.
    const bool stretched = rect->AnchorMin().x != rect->AnchorMax().x || rect->AnchorMin().y != rect->AnchorMax().y;
    if (stretched && s <= 1.0f) ScalePieces(child, content, room, scale);
  }
}

struct Seen {
  int width = 0, height = 0;
  Screen::Insets insets;
};
// Starts at zero size, so the first FollowScreen on a real screen applies the layout.
Seen seen;

}  // namespace

float Wanted() {
  const int size = LocalSave::GetInt(kStoreKey, kNormal);
  if (size == kLarge) return kLargeScale;
  // An unknown value stays in the store; `told` limits the warning to one per run.
  if (size != kNormal) {
    static bool told = false;
    if (!told)
      Log::Warning("the stored text size " + std::to_string(size) +
                   " is neither 0 (normal) nor 1 (large); normal is used");
    told = true;
  }
  return 1.0f;
}

void Apply(BaseWindow& window, float scale) {
  Transform* content = window.GetTransform().Find("Root");
  const auto* rect = content ? content->GetGameObject().GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  ScalePieces(*content, *content, rect->Rect(), scale);
}

void ApplyToOpenWindows() {
  if (!WindowMgr::HasInstance()) return;
  WindowMgr& mgr = WindowMgr::Instance();
  const float scale = Wanted();
  // Names in openList without a window in allList are skipped.
  for (const std::string& name : mgr.openList)
    if (auto it = mgr.allList.find(name); it != mgr.allList.end() && it->second) Apply(*it->second, scale);
}

void FollowScreen() {
  const Seen now{Screen::Width(), Screen::Height(), Screen::SafeArea()};
  if (now.width == seen.width && now.height == seen.height && now.insets == seen.insets) return;
  seen = now;
  ApplyToOpenWindows();
}

}  // namespace reaper::TextSize
