#pragma once

#include "engine/scene/Component.h"

namespace reaper {

// Keeps its object turned the way the main camera looks, so world texts and
// panels read straight on from wherever the camera pans. Runs after the
// camera has moved for the frame.
class LookAtCamera : public Component {
  REAPER_COMPONENT(LookAtCamera)

  void OnEnable() override { Face(); }
  void LateUpdate() override { Face(); }

 private:
  void Face();
};

}  // namespace reaper
