#pragma once

#include "engine/scene/Component.h"

namespace reaper {

// Keeps its object turned the way the main camera looks, so world texts and
// panels read straight on from wherever the camera pans. Runs after the
// camera has moved for the frame.
//
// Only a drawn frame shows the turn: without drawing the labels are turned
// when they come on and then just before anything lays out or picks the
// canvases (a tap), where they end up exactly as a drawn frame leaves them.
class LookAtCamera : public Component {
  REAPER_COMPONENT(LookAtCamera)

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Face();
  // Turns every live label (only needed when frames are not drawn).
  static void FaceAllUndrawn();

  int liveIndex_ = -1;  // place in the list of live labels
};

}  // namespace reaper
