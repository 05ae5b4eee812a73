/*
 * Turns one number, offset_, into the content's anchoredPosition.y. Drags, wheel turns and
 * ScrollIntoView all reach SetOffset through ScrollBy; it clamps, then Apply moves the content.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiJson.h"

namespace reaper {

RectTransform* ScrollRect::Content() const {
  Transform* t = GetTransform().Find(contentPath_);
  return t ? t->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

float ScrollRect::MaxOffset() const {
  const RectTransform* content = Content();
  const RectTransform* own = GetGameObject().GetComponent<RectTransform>();
  if (!content || !own) return 0.0f;
  // sizeDelta.y is the content's full height only because Awake puts both y anchors at 1. A
  // 1000-unit list in a 600-unit window gives 400.
  return std::max(0.0f, content->SizeDelta().y - own->Rect().height);
}

void ScrollRect::SetOffset(float offset) {
  offset_ = std::clamp(offset, 0.0f, MaxOffset());
  Apply();
}

void ScrollRect::ScrollIntoView(const RectTransform& target) {
  const RectTransform* own = GetGameObject().GetComponent<RectTransform>();
  if (!own) return;
  Canvas::UpdateAllLayouts();
  // Both boxes in canvas units; the content moves up as the offset grows.
  const UiRect view = own->CanvasRect();
  const UiRect box = target.CanvasRect();
  const float top = box.y + box.height, viewTop = view.y + view.height;
  // With viewTop at 600, a top at 650 scrolls by -50, back up the list. A box taller than the
  // window always lines up its top, even from below.
  if (top > viewTop || box.height > view.height)
    ScrollBy(viewTop - top);
  else if (box.y < view.y)
    ScrollBy(view.y - box.y);
}

void ScrollRect::Apply() {
  RectTransform* content = Content();
  if (!content) return;
  content->SetAnchoredPosition({content->AnchoredPosition().x, offset_});
}

void ScrollRect::Read(const nlohmann::json& p) { UiJson::ReadString(p, "content", contentPath_); }

void ScrollRect::Awake() {
  RectTransform* content = Content();
  if (!content) {
    Log::Warning("ScrollRect on " + GetGameObject().Name() + ": no content \"" + contentPath_ + "\"; nothing scrolls");
    return;
  }
  // Hung from the top edge, as wide as its own size says.
  content->SetAnchors({content->AnchorMin().x, 1.0f}, {content->AnchorMax().x, 1.0f});
  // With pivot and anchors at the top, offset 0 puts the content's top edge on the window's.
  content->SetPivot({content->Pivot().x, 1.0f});
  Apply();
}

// Ends a drag in progress, so the event system keeps no pointer to this list.
void ScrollRect::OnDisable() { UiEventSystem::Forget(this); }

}  // namespace reaper
