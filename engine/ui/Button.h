#pragma once

#include "engine/base/Event.h"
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

  void Read(const nlohmann::json& properties) override;
  void OnDestroy() override;

 private:
  bool interactable_ = true;
  static inline void (*clickFeedback_)() = nullptr;
};

}  // namespace reaper
