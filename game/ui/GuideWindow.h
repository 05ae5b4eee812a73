#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "game/core/MsgValue.h"
#include "game/model/GuideType.h"
#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class RectTransform;
class Text;
class Transform;

// The tutorial's pointer and caption: the pointer over whatever the current
// step asks the player to tap (hidden during the steps that only show
// something), one line saying what the step is about above or below it. It
// never takes a tap itself. The world stays tappable under it.
class GuideWindow final : public BaseWindowWrapper<GuideWindow> {
  REAPER_COMPONENT(GuideWindow)

  // What one tutorial step shows.
  struct StepView {
    GuideType step;
    // A language key whose English text is the key itself; empty: no caption.
    std::string_view caption;
    // Places the pointer; none: the step only shows something.
    void (GuideWindow::*point)();
    // False once the step's target can no longer appear (what it asks for was
    // done already); none: it always can.
    bool (*canStillBeDone)();
  };
  // The row of `step` in the one table of steps.
  static const StepView& ViewOf(GuideType step);

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void Update() override;

  // Bus handler: places or hides the pointer for the current step.
  void SetGuide(MsgArgs args);

  // The screen canvas's point (from the bottom left) of a world position
  // seen by the main camera on a screen of `screenPixels`; none behind the camera.
  static std::optional<Vec2> Project(Vec3 world, Vec2 screenPixels);

  bool PointerShown() const;
  // The pointer's point on the canvas (from the bottom left): the fingertip,
  // which is the pointer's pivot.
  Vec2 PointerCanvasPos() const;
  bool CaptionShown() const;
  // The caption's text as shown (the language text of its key).
  std::string_view CaptionText() const;

  // Sets the hook by which the tutorial closes this window, and opens it (start of play).
  static void Install();
  static void OpenIfGuiding();

  // Per-step pointer placements (the table's `point`).
  void PointAtWorldTarget();
  void PointAtBuild();
  void PointAtHudUpgrade();
  void PointAtUpgradeList();
  void PointAtPerson();

  RectTransform* guide = nullptr;    // "Root/Guide"
  RectTransform* caption = nullptr;  // "Root/Caption", its backing
  Text* txtCaption = nullptr;        // "Root/Caption/txtCaption"

 private:
  void Place();
  void PlaceCaption(std::string_view key);
  // A step whose target can no longer appear moves the tutorial on, one
  // NextGuide per step, to the first step that can still be done.
  void MoveOnFromStrandedStep();
  void Hide();
  void ShowAtCanvas(Vec2 canvasPoint, bool fromAbove = false);
  void ShowAtWorld(Vec3 hudWorld);
  void ShowAtTarget(const Transform* target, bool fromAbove = false);
  void ShowAtTarget(const Transform* target, Vec3 tapPoint, bool fromAbove = false);
  static void HoldPeople(Transform* people);

  std::string_view shownCaption_;  // the key on show, so the text is set once per step
  bool checkStep_ = false;         // a new step came: see next frame whether it can be done
};

}  // namespace reaper
