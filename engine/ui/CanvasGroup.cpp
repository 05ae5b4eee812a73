/*
 * Answers what an object's alpha and input switches are by walking from it up through its
 * Transform parents and combining the enabled groups found on the way. Nothing is cached, so a
 * change to a group or to the hierarchy counts from the next query. The setter, fades and template
 * values all store alpha through SetAlpha.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiJson.h"

namespace reaper {

// NaN or an infinity becomes 1, so a bad value cannot spread through the product in AlphaAt.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isfinite(alpha) ? Mathf::Clamp01(alpha) : 1.0f; }

float CanvasGroup::EffectiveAlpha() const { return AlphaAt(GetGameObject()); }

Tween CanvasGroup::DoFade(float to, float seconds) {
  return Tweens::Fade(
      this, [this] { return alpha_; }, [this](float a) { SetAlpha(a); }, to, seconds);
}

void CanvasGroup::Read(const nlohmann::json& p) {
  // Read into a local so that SetAlpha checks the value before it is stored.
  float a = alpha_;
  UiJson::ReadFloat(p, "alpha", a);
  SetAlpha(a);
  UiJson::ReadBool(p, "interactable", interactable_);
  UiJson::ReadBool(p, "blocksRaycasts", blocksRaycasts_);
}

CanvasGroup::~CanvasGroup() { TweenManager::KillEverywhere(this); }

void CanvasGroup::OnDestroy() { TweenManager::KillEverywhere(this); }

float CanvasGroup::AlphaAt(const GameObject& object) {
  float a = 1.0f;
  // Starts at the object itself: 0.5 under a parent group of 0.5 gives 0.25, and a disabled group
  // changes nothing.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (const auto* g = t->GetGameObject().GetComponent<CanvasGroup>(); g && g->Enabled()) a *= g->alpha_;
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (const auto* g = t->GetGameObject().GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable_)
      return false;
  return true;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (const auto* g = t->GetGameObject().GetComponent<CanvasGroup>(); g && g->Enabled() && !g->blocksRaycasts_)
      return false;
  return true;
}

}  // namespace reaper
