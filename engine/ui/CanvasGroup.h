#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace reaper {

// Group alpha and input switches for an object and everything below it.
// Alphas multiply down the hierarchy; a group that is not interactable or
// does not block raycasts turns that off for its whole branch.
//
// Template keys: "alpha" (0..1), "interactable", "blocksRaycasts".
class CanvasGroup final : public Component {
  REAPER_COMPONENT(CanvasGroup)

  float Alpha() const { return alpha_; }
  // Clamped to 0..1.
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

  // Alpha times every group alpha above this object.
  float EffectiveAlpha() const;

  // Fades Alpha to `to` over `seconds` (tween target: this group).
  Tween DoFade(float to, float seconds);

  void Read(const nlohmann::json& properties) override;
  // Kills this graphic's fades; the destructor too, since an object that was
  // never active gets no OnDestroy.
  ~CanvasGroup() override;
  void OnDestroy() override;

  // Product of the group alphas on `object` and above; 1 when there is none.
  static float AlphaAt(const GameObject& object);
  // Whether every group on `object` and above is interactable / blocks raycasts.
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace reaper
