#include "engine/ui/UiEventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/run/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace reaper {
namespace {
std::vector<UiEventSystem*>& LiveSystems() {
  static std::vector<UiEventSystem*> live;
  return live;
}
}  // namespace

UiEventSystem::UiEventSystem(Engine* engine) : engine_(engine ? engine : Engine::Current()) {
  if (engine_) engine_->AddSystem(FrameStage::Input, this);
  LiveSystems().push_back(this);
}

UiEventSystem::~UiEventSystem() {
  auto& live = LiveSystems();
  // Removal is by value, so systems may be destroyed in any order and Current falls back to the
  // newest one left.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (engine_ && Engine::Current() == engine_) engine_->RemoveSystem(this);
}

UiEventSystem* UiEventSystem::Current() {
  const auto& live = LiveSystems();
  return live.empty() ? nullptr : live.back();
}

Graphic* UiEventSystem::PickGraphic(Vec2 screenPoint) {
  Canvas::UpdateAllLayouts();
  // Kept between calls so that picking makes no allocation once warmed up.
  static std::vector<Canvas*> canvases;
  static std::vector<UiDrawItem> items;
  Canvas::GetSortedCanvases(canvases);
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    items.clear();
    (*c)->CollectGraphics(items);
    // Masks clip screen canvases only, as they are drawn.
    const bool screen = (*c)->GetRenderMode() == RenderMode::ScreenSpace;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (!it->blocksRaycasts || !it->graphic->RaycastTarget()) continue;
      // The part of a list scrolled out of its window is not there to tap.
      if (screen && it->clipped && !it->clip.Contains((*c)->ScreenToCanvas(screenPoint))) continue;
      if (it->graphic->ContainsScreenPoint(screenPoint)) return it->graphic;
    }
  }
  return nullptr;
}

Button* UiEventSystem::ButtonFor(Graphic* graphic) {
  if (!graphic) return nullptr;
  for (const Transform* t = &graphic->GetTransform(); t; t = t->Parent())
    if (Button* b = t->GetGameObject().GetComponent<Button>()) return b;
  return nullptr;
}

ScrollRect* UiEventSystem::ScrollFor(Graphic* graphic) {
  if (!graphic) return nullptr;
  for (const Transform* t = &graphic->GetTransform(); t; t = t->Parent())
    if (ScrollRect* s = t->GetGameObject().GetComponent<ScrollRect>(); s && s->Enabled()) return s;
  return nullptr;
}

void UiEventSystem::Forget(const Button* button) {
  for (UiEventSystem* s : LiveSystems())
    if (s->pressed_ == button) s->pressed_ = nullptr;
}

void UiEventSystem::Forget(const ScrollRect* scroll) {
  for (UiEventSystem* s : LiveSystems())
    if (s->scroll_ == scroll) {
      s->scroll_ = nullptr;
      s->dragging_ = false;
    }
}

void UiEventSystem::OnDown(Vec2 position) {
  Graphic* hit = PickGraphic(position);
  pressActive_ = hit != nullptr;
  Input::SetPointerOverUi(pressActive_);
  pressed_ = ButtonFor(hit);
  if (pressed_) pressed_->ShowPressed();
  scroll_ = ScrollFor(hit);
  dragging_ = false;
  downPosition_ = lastPosition_ = position;
}

void UiEventSystem::OnHeld(Vec2 position) {
  if (!scroll_) return;
  const auto* rt = scroll_->GetGameObject().GetComponent<RectTransform>();
  const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  if (!dragging_) {
    if ((position - downPosition_).Magnitude() <= ScrollRect::kDragThreshold * scale) return;
    // Now a drag: the button it began on is let go without a click.
    dragging_ = true;
    if (pressed_) pressed_->ShowReleased();
    pressed_ = nullptr;
  }
  // The list follows the finger: up the screen moves it up (further down the list).
  scroll_->ScrollBy((position.y - lastPosition_.y) / scale);
  lastPosition_ = position;
}

void UiEventSystem::OnWheel(Vec2 position, float notches) {
  ScrollRect* scroll = ScrollFor(PickGraphic(position));
  if (!scroll) return;
  // A notch up (zoom in) goes back up the list.
  scroll->ScrollBy(-notches * ScrollRect::kWheelStep);
  Input::ConsumeZoom();
}

void UiEventSystem::OnUp(Vec2 position) {
  Button* pressed = pressed_;
  pressed_ = nullptr;
  pressActive_ = false;
  scroll_ = nullptr;
  dragging_ = false;
  if (!pressed) return;
  // The release is judged on the button at its full size: the press shrank
  // the face, not the target, so a tap near its edge still lands.
  const bool shrunk = pressed->PressFactor() != 1.0f;
  if (shrunk) pressed->ApplyFace(1.0f);
  Button* released = ButtonFor(PickGraphic(position));
  if (shrunk) pressed->ApplyFace(pressed->PressFactor());
  pressed->ShowReleased();
  if (released == pressed && pressed->IsInteractable()) {
    Button::GiveClickFeedback();
    pressed->onClick.Invoke();
  }
}

void UiEventSystem::Tick(FrameStage) {
  if (Input::PointerDown()) {
    OnDown(Input::PointerPosition());
  } else if (pressActive_ && Input::PointerHeld()) {
    Input::SetPointerOverUi(true);
    OnHeld(Input::PointerPosition());
  }
  if (Input::ZoomDelta() != 0.0f && Input::TouchCount() < 2) OnWheel(Input::HoverPosition(), Input::ZoomDelta());
  if (Input::PointerUp()) {
    OnUp(Input::PointerPosition());
  } else if (Input::PointerCanceled()) {
    // The system took the touch away (focus lost): no click.
    if (pressed_) pressed_->ShowReleased();
    pressed_ = nullptr;
    pressActive_ = false;
    scroll_ = nullptr;
    dragging_ = false;
  }
}

}  // namespace reaper
