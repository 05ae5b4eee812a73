/*
 * Switches a component on or off by its own flag, leaving the scene to update its lists and call
 * the hooks.
 */
#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace reaper {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_) gameObject_->GetScene().RefreshLive(*this);
}

void Component::Read(const nlohmann::json&) {}

}  // namespace reaper
