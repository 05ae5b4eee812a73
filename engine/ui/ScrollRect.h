#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace reaper {

class RectTransform;

// A vertical list that scrolls inside its own rectangle: the object is the
// window (give it a RectMask so nothing shows outside, and a graphic that
// takes taps so a drag between rows still moves it), its child `content` the
// list. The content hangs from the window's top edge (anchors and pivot at the
// top, set here) and is `sizeDelta.y` units tall; scrolling moves it up by
// Offset(), from 0 (its top showing) to MaxOffset() (its bottom at the
// window's bottom; 0 when it fits).
//
// The UI event system scrolls it: a press that moves more than
// kDragThreshold canvas units becomes a drag (the button it started on is
// let go without a click), and the mouse wheel over it scrolls by
// kWheelStep units a notch (taken from the camera's zoom).
//
// Template keys: "content" (path of the list below this object, default
// "Content").
class ScrollRect final : public Component {
  REAPER_COMPONENT(ScrollRect)

  static constexpr float kDragThreshold = 12.0f;
  static constexpr float kWheelStep = 90.0f;

  float Offset() const { return offset_; }
  float MaxOffset() const;
  // Clamped to 0..MaxOffset().
  void SetOffset(float offset);
  void ScrollBy(float units) { SetOffset(offset_ + units); }
  // Scrolls the least that shows `target` (a RectTransform inside the
  // content) whole, or its top when it is taller than the window.
  void ScrollIntoView(const RectTransform& target);

  RectTransform* Content() const;

  void Read(const nlohmann::json& properties) override;
  void Awake() override;
  void OnDisable() override;

 private:
  void Apply();
  std::string contentPath_ = "Content";
  float offset_ = 0.0f;
};

}  // namespace reaper
