/*
 * Gates clicks on the button's own flag, its active state and the groups above it. The press
 * itself is held by the event system, which is told to forget the button on destruction because
 * IsPressed compares pointers.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiJson.h"

namespace reaper {

bool Button::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetGameObject());
}

bool Button::IsPressed() const {
  const UiEventSystem* events = UiEventSystem::Current();
  return events && events->PressedButton() == this;
}

void Button::Press() {
  if (!IsInteractable()) return;
  GiveClickFeedback();
  onClick.Invoke();
}

void Button::Read(const nlohmann::json& p) { UiJson::ReadBool(p, "interactable", interactable_); }

void Button::OnDestroy() { UiEventSystem::Forget(this); }

}  // namespace reaper
