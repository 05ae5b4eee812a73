#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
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

void Button::ShowPressed() {
  if (!IsInteractable()) return;
  // A press that starts while the last one is still growing back keeps the
  // scale it started from, not the half-shrunk one.
  if (pressFactor_ == 1.0f) restScale_ = GetTransform().LocalScale();
  TweenFaceTo(kPressedScale);
}

void Button::ShowReleased() {
  if (pressFactor_ == 1.0f) {
    TweenManager::KillEverywhere(this);
    return;
  }
  TweenFaceTo(1.0f);
}

void Button::ApplyFace(float factor) { GetTransform().SetLocalScale(restScale_ * factor); }

void Button::TweenFaceTo(float to) {
  TweenManager::KillEverywhere(this);
  Tween t = Tweens::Value(this, pressFactor_, to, kPressSeconds, [this](float f) {
    pressFactor_ = f;
    ApplyFace(f);
  });
  t.SetUnscaled();
}

void Button::SnapToRest() {
  TweenManager::KillEverywhere(this);
  if (pressFactor_ == 1.0f) return;
  pressFactor_ = 1.0f;
  ApplyFace(1.0f);
}

void Button::Flash() {
  TweenManager::KillEverywhere(&flash_);
  flash_ = kFlashStrength;  // bright from this frame on, before the tween's first step
  Tween t = Tweens::Value(&flash_, kFlashStrength, 0.0f, kFlashSeconds, [this](float f) { flash_ = f; });
  t.SetUnscaled();
}

// A button hidden mid-press comes back at its own size.
void Button::OnDisable() { SnapToRest(); }

void Button::OnDestroy() {
  UiEventSystem::Forget(this);
  TweenManager::KillEverywhere(this);
  TweenManager::KillEverywhere(&flash_);
}

Button::~Button() {
  TweenManager::KillEverywhere(this);
  TweenManager::KillEverywhere(&flash_);
}

}  // namespace reaper
