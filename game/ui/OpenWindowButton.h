#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace reaper {

class Button;

// Opens a window by its class name when the Button on the same object is
// clicked: the HUD's settings button, without the HUD's code knowing it.
//
// Template keys: "window" (the window's class name, "SettingsWindow").
class OpenWindowButton final : public Component {
  REAPER_COMPONENT(OpenWindowButton)

  void Read(const nlohmann::json& properties) override;
  void Awake() override;
  void OnDestroy() override;

  const std::string& WindowName() const { return window_; }

 private:
  void OnClick();

  std::string window_;
  Button* button_ = nullptr;
};

}  // namespace reaper
