/*
 * Keeps a process-wide list of enabled canvases and derives from it the layout pass and the
 * back-to-front drawing order. UpdateAllLayouts runs the registered hooks, then walks each root
 * canvas and writes positions into Transforms. GetSortedCanvases orders the roots, and
 * CollectGraphics flattens one canvas into draw items, carrying group alpha, input flags and mask
 * clip down the hierarchy. Layout has to come before collecting, because mask clips are measured
 * through the Transforms it writes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/run/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"

namespace reaper {
namespace {
// Non-owning pointers, added in OnEnable and removed in OnDisable; a canvas left here after its
// death would dangle.
std::vector<Canvas*>& LiveCanvases() {
  static std::vector<Canvas*> live;
  return live;
}

// Whether `a` comes before `b` in a depth-first walk of the scene.
bool BeforeInHierarchy(const Transform& a, const Transform& b) {
  // Sibling indices from the root down; compared like words.
  int pathA[64], pathB[64];
  // Paths are filled from the object upwards, so the root's index sits last and the comparison
  // below starts at the end. Paths 0,2 and 0,2,1 agree as far as both go, so the shorter one, the
  // ancestor, comes first.
  int na = 0, nb = 0;
  for (const Transform* t = &a; t && na < 64; t = t->Parent()) pathA[na++] = t->GetSiblingIndex();
  for (const Transform* t = &b; t && nb < 64; t = t->Parent()) pathB[nb++] = t->GetSiblingIndex();
  for (int i = na - 1, j = nb - 1; i >= 0 && j >= 0; --i, --j)
    if (pathA[i] != pathB[j]) return pathA[i] < pathB[j];
  return na < nb;  // an ancestor comes before its descendants
}

// Rectangles that don't meet give zero size, never a negative one: spans 0..10 and 20..30 yield x0
// = 20, x1 = 10 and width 0.
UiRect Overlap(const UiRect& a, const UiRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// `state` is passed by value, so what a group or mask changes here reaches this object and its
// descendants but not its siblings. An object's own graphics are pushed before its children's,
// which puts children on top. Nested alphas of 0.5 and 0.5 arrive as 0.25.
void Collect(const GameObject& go, UiDrawItem state, std::vector<UiDrawItem>& out) {
  if (!go.ActiveInHierarchy()) return;
  if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->Enabled()) {
    state.alpha *= g->Alpha();
    state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
    state.interactable = state.interactable && g->Interactable();
  }
  if (const RectMask* mask = go.GetComponent<RectMask>(); mask && mask->Enabled()) {
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
      const UiRect r = rt->CanvasRect();
      // The first mask on the way down sets the clip; each further one can only narrow it.
      state.clip = state.clipped ? Overlap(state.clip, r) : r;
      state.clipped = true;
    }
  }
  for (const auto& c : go.Components()) {
    if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->Enabled()) {
      state.graphic = graphic;
      out.push_back(state);
    }
  }
  const Transform& t = go.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) Collect(t.GetChild(i)->GetGameObject(), state, out);
}

void Layout(GameObject& go) {
  if (!go.ActiveInHierarchy()) return;
  // Top down: a child's rectangle is computed from its parent's, and the grid sets its children's
  // values before the loop below applies them.
  if (auto* rt = go.GetComponent<RectTransform>()) rt->ApplyLayout();
  if (auto* grid = go.GetComponent<GridLayoutGroup>(); grid && grid->Enabled()) grid->Layout();
  Transform& t = go.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) Layout(t.GetChild(i)->GetGameObject());
}
}  // namespace

bool Canvas::IsRoot() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (t->GetGameObject().GetComponent<Canvas>()) return false;
  return true;
}

Vec2 Canvas::Size() const {
  // A 1080 x 1920 screen gives 750 x 1333.3 units, with a ScaleFactor of 1.44.
  if (renderMode_ == RenderMode::ScreenSpace && IsRoot())
    return {kReferenceWidth,
            kReferenceWidth * static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width())};
  // Rect() asks for Size() only when the canvas is a screen-space root, the case handled above, so
  // the two don't call each other endlessly.
  return GetRectTransform().Rect().Size();
}

float Canvas::ScaleFactor() const {
  if (renderMode_ == RenderMode::ScreenSpace && IsRoot()) return static_cast<float>(Screen::Width()) / kReferenceWidth;
  return 1.0f;
}

RectTransform& Canvas::GetRectTransform() const {
  if (!rect_) {
    rect_ = GetGameObject().GetComponent<RectTransform>();
    if (!rect_) rect_ = GetGameObject().AddComponent<RectTransform>();
    // This link lets the RectTransform take its size from the canvas and skip placing a root
    // canvas by anchors.
    rect_->ownCanvas_ = const_cast<Canvas*>(this);
  }
  return *rect_;
}

void Canvas::GetSortedCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : LiveCanvases())
    if (c->IsRoot()) out.push_back(c);
  // A plain sort: the hierarchy makes the order total, and a stable sort would allocate.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // The screen overlay is drawn after the world, whatever the orders say.
    const bool aScreen = a->renderMode_ == RenderMode::ScreenSpace;
    const bool bScreen = b->renderMode_ == RenderMode::ScreenSpace;
    // When just one of the two is screen space, `a` goes first exactly if `b` is that one.
    if (aScreen != bScreen) return bScreen;
    if (a->sortOrder_ != b->sortOrder_) return a->sortOrder_ < b->sortOrder_;
    return BeforeInHierarchy(a->GetTransform(), b->GetTransform());
  });
}

void Canvas::CollectGraphics(std::vector<UiDrawItem>& out) const {
  const GameObject& go = GetGameObject();
  const Transform* parent = go.GetTransform().Parent();
  // The inherited state starts at the parent because Collect applies the canvas object's own
  // CanvasGroup; starting at the object itself would count an alpha of 0.5 twice, as 0.25.
  const GameObject* above = parent ? &parent->GetGameObject() : nullptr;
  const float alpha = above ? CanvasGroup::AlphaAt(*above) : 1.0f;
  const bool blocks = above ? CanvasGroup::BlocksRaycastsAt(*above) : true;
  const bool interactable = above ? CanvasGroup::InteractableAt(*above) : true;
  UiDrawItem state;
  state.alpha = alpha;
  state.blocksRaycasts = blocks;
  state.interactable = interactable;
  Collect(go, state, out);
}

void Canvas::UpdateLayout() { Layout(GetGameObject()); }

namespace {
std::vector<void (*)()>& BeforeLayoutHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

void Canvas::AddBeforeLayout(void (*hook)()) {
  auto& hooks = BeforeLayoutHooks();
  // Null hooks are ignored, and adding the same function again has no effect, so it runs once per
  // layout pass.
  if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void Canvas::UpdateAllLayouts() {
  for (void (*hook)() : BeforeLayoutHooks()) hook();
  // Layout never enables or disables anything, so the list holds still.
  for (Canvas* c : LiveCanvases())
    if (c->IsRoot()) c->UpdateLayout();
}

void Canvas::Read(const nlohmann::json& p) {
  std::string mode;
  if (UiJson::ReadString(p, "renderMode", mode)) {
    if (mode == "ScreenSpace")
      renderMode_ = RenderMode::ScreenSpace;
    else if (mode == "WorldSpace")
      renderMode_ = RenderMode::WorldSpace;
    else
      Log::Error("Canvas on " + GetGameObject().Name() + ": unknown renderMode \"" + mode + "\"; ScreenSpace used");
  }
  UiJson::ReadInt(p, "sortOrder", sortOrder_);
  UiJson::ReadBool(p, "overWorld", overWorld_);
}

void Canvas::Awake() { GetRectTransform(); }

void Canvas::OnEnable() {
  auto& live = LiveCanvases();
  // The check keeps a canvas from being listed, and so laid out and drawn, twice.
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Canvas::OnDisable() {
  auto& live = LiveCanvases();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Removing again is harmless when OnDisable already ran: the search then finds nothing to erase.
void Canvas::OnDestroy() { OnDisable(); }

}  // namespace reaper
