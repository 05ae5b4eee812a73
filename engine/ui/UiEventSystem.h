#pragma once

#include "engine/base/Vec2.h"
#include "engine/run/Engine.h"

namespace reaper {

class Button;
class Graphic;
class ScrollRect;

// Delivers the primary pointer to the UI at the engine's input stage.
// Construct one next to the Engine (the app and test fixtures do); it
// registers itself and unregisters when destroyed.
//
// A press goes to the topmost graphic under the pointer that has
// raycastTarget on, lives on an active object, is enabled, and is not under a
// CanvasGroup that lets raycasts through; root canvases are searched front to
// back (sort order), graphics inside a canvas front to back (later siblings
// and children first). A press over such a graphic sets
// Input::SetPointerOverUi(true), so the scene leaves that touch alone until
// the pointer is released. The nearest Button on the graphic's object or
// above it takes the press; on release, it is clicked when the graphic then
// under the pointer leads to the same button and the button is interactable.
//
// A press inside a ScrollRect that moves more than its drag threshold drags
// the list instead: the button is let go without a click and the list
// follows the pointer until release. The mouse wheel over a ScrollRect
// scrolls it, and the wheel's zoom is then taken from the frame.
class UiEventSystem final : public FrameSystem {
 public:
  explicit UiEventSystem(Engine* engine = nullptr);
  UiEventSystem(const UiEventSystem&) = delete;
  UiEventSystem& operator=(const UiEventSystem&) = delete;
  ~UiEventSystem() override;

  static UiEventSystem* Current();

  // The topmost graphic that takes taps at the screen point (pixels,
  // bottom-left origin), or nullptr. Lays out the canvases first.
  static Graphic* PickGraphic(Vec2 screenPoint);
  // The Button that a tap on `graphic` goes to: on its object or the nearest above.
  static Button* ButtonFor(Graphic* graphic);

  // The button the pointer went down on, while held; nullptr otherwise.
  Button* PressedButton() const { return pressed_; }
  // The nearest ScrollRect on the graphic's object or above it.
  static ScrollRect* ScrollFor(Graphic* graphic);
  // Whether the held press is dragging a list.
  bool Dragging() const { return dragging_; }

  void Tick(FrameStage stage) override;

  // A button that goes away must not be clicked by a later release.
  static void Forget(const Button* button);
  static void Forget(const ScrollRect* scroll);

 private:
  void OnDown(Vec2 position);
  void OnUp(Vec2 position);
  void OnHeld(Vec2 position);
  void OnWheel(Vec2 position, float notches);

  Engine* engine_;
  Button* pressed_ = nullptr;
  bool pressActive_ = false;
  ScrollRect* scroll_ = nullptr;  // the list under the press, if any
  bool dragging_ = false;
  Vec2 downPosition_{};
  Vec2 lastPosition_{};
};

}  // namespace reaper
