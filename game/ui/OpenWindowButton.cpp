/*
 * Turns a click on the neighbouring Button into a WindowMgr::OpenWindow call by name. Read has to
 * supply the name before Awake runs, because Awake subscribes only when both a Button and a name
 * are there.
 */
#include "game/ui/OpenWindowButton.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void OpenWindowButton::Read(const nlohmann::json& properties) {
  const auto it = properties.find("window");
  if (it != properties.end() && it->is_string()) window_ = it->get<std::string>();
}

void OpenWindowButton::Awake() {
  button_ = GetGameObject().GetComponent<Button>();
  if (!button_ || window_.empty()) {
    Log::Error("OpenWindowButton on " + GetGameObject().Name() +
               " needs a Button beside it and a \"window\"; it does nothing");
    // Null marks the component as inert, so OnDestroy does not remove a listener that was never
    // added.
    button_ = nullptr;
    return;
  }
  button_->AddListener(this, &OpenWindowButton::OnClick);
}

void OpenWindowButton::OnDestroy() {
  if (button_) button_->RemoveListener(this, &OpenWindowButton::OnClick);
  button_ = nullptr;
}

void OpenWindowButton::OnClick() { WindowMgr::Instance().OpenWindow(window_); }

}  // namespace reaper
