#pragma once

#include "engine/scene/Component.h"

namespace reaper {

// The night sky's backdrop: a wall standing upright on the ground a fixed
// distance ahead of the main camera, square to its heading, moved with the
// camera as it pans (in drawn frames only: it is only ever seen). The top of
// the view looks past the fogged far ground onto it, and its moon keeps its
// place on the screen as a far moon does.
//
// Template keys: "ahead", world units along the ground from the camera to
// the wall (default 34).
class SkyBackdrop : public Component {
  REAPER_COMPONENT(SkyBackdrop)

  void OnEnable() override;
  void LateUpdate() override;
  void Read(const nlohmann::json& properties) override;

  float Ahead() const { return ahead_; }
  // Stands the wall ahead of the main camera now.
  void Place();

 private:
  float ahead_ = 34.0f;
};

}  // namespace reaper
