#pragma once

#include "engine/base/Event.h"
#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {

// Clicked when the pointer goes down and comes up on it: the topmost graphic
// under the pointer at both moments belongs to this object or one of its
// descendants (and no nearer Button sits in between). A button that is not
// interactable (itself or through a CanvasGroup) swallows the tap silently.
//
// Listeners are Delegates and are removed by identity (same receiver, same
// method), in the order rules of Event.
//
// While held, an interactable button shrinks to kPressedScale of its own
// scale over kPressSeconds (unscaled time) and grows back the same way on
// release, landing on exactly the scale it had before the press. The shrink
// is the face only: a release still counts anywhere on the button's full
// size. A disabled button does not move.
//
// Template keys: "interactable".
class Button final : public Component {
  REAPER_COMPONENT(Button)

  Event<> onClick;

  template <class T>
  void AddListener(T* receiver, void (T::*method)()) {
    onClick.Add(receiver, method);
  }
  // Removes the most recently added equal listener; false when there was none.
  template <class T>
  bool RemoveListener(T* receiver, void (T::*method)()) {
    return onClick.Remove(receiver, method);
  }
  void RemoveAllListeners() { onClick.Clear(); }

  // Runs on every click of every interactable button, before its listeners:
  // the game's click sound. nullptr (the default) for none.
  static void SetClickFeedback(void (*feedback)()) { clickFeedback_ = feedback; }
  static void GiveClickFeedback() {
    if (clickFeedback_) clickFeedback_();
  }

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  // Interactable itself, enabled, active, and under interactable groups only.
  bool IsInteractable() const;
  // The pointer went down on this button and is still held.
  bool IsPressed() const;

  // Runs the listeners as a click would (tests, keyboard shortcuts); does
  // nothing when the button is not interactable.
  void Press();

  // A short bright flash of the button's face (a purchase went through):
  // the face starts kFlashStrength of the way to white and eases back over
  // kFlashSeconds of unscaled time. FlashAmount() is that share now.
  void Flash();
  float FlashAmount() const { return flash_; }
  static constexpr float kFlashStrength = 0.6f;
  static constexpr float kFlashSeconds = 0.3f;

  static constexpr float kPressedScale = 0.92f;
  static constexpr float kPressSeconds = 0.1f;
  // How far the press has shrunk the button: 1 at rest, kPressedScale held.
  float PressFactor() const { return pressFactor_; }

  void Read(const nlohmann::json& properties) override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Button() override;

 private:
  friend class UiEventSystem;
  // The pointer went down on / let go of this button (UiEventSystem).
  void ShowPressed();
  void ShowReleased();
  // Draws the face at `factor` of the rest scale, leaving the press state alone.
  void ApplyFace(float factor);
  void TweenFaceTo(float to);
  void SnapToRest();

  bool interactable_ = true;
  float pressFactor_ = 1.0f;
  float flash_ = 0.0f;  // the flash's tweens are on &flash_, the press's on this
  Vec3 restScale_ = Vec3::One();
  static inline void (*clickFeedback_)() = nullptr;
};

}  // namespace reaper
