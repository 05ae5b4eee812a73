#pragma once

#include <optional>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "game/core/MsgValue.h"
#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class RectTransform;
class Transform;

// The tutorial's pointer: over whatever the current step asks the player to
// tap, hidden during the steps that only show something. It never takes a
// tap itself. The world stays tappable under it.
class GuideWindow final : public BaseWindowWrapper<GuideWindow> {
  REAPER_COMPONENT(GuideWindow)

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void Update() override;

  // Bus handler: places or hides the pointer for the current step.
  void SetGuide(MsgArgs args);

  // The canvas point (750 wide, from the bottom left) of a world position
  // seen by the main camera on a screen of `screenPixels`; none behind the camera.
  static std::optional<Vec2> Project(Vec3 world, Vec2 screenPixels);

  bool PointerShown() const;
  // The pointer's point on the canvas (from the bottom left): the fingertip,
  // which is the pointer's pivot.
  Vec2 PointerCanvasPos() const;

  // Sets the hook by which the tutorial closes this window, and opens it (start of play).
  static void Install();
  static void OpenIfGuiding();

  RectTransform* guide = nullptr;  // "Root/Guide"

 private:
  void Place();
  void Hide();
  void ShowAtCanvas(Vec2 canvasPoint);
  void ShowAtWorld(Vec3 hudWorld);
  void ShowAtTarget(const Transform* target);
  void ShowAtTarget(const Transform* target, Vec3 tapPoint);
  static void HoldPeople(Transform* people);
};

}  // namespace reaper
