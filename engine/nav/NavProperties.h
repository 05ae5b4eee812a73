#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/base/Vec3.h"

namespace reaper {

class Component;

// Template property readers shared by the navigation components. A key that is
// absent leaves the value alone; a key of the wrong type or out of range is
// logged (naming the component and its object) and also leaves the value alone,
// so a bad template never yields a half-read number.
namespace NavProperties {
void ReadFloat(const nlohmann::json& properties, std::string_view key, float& value, float minimum,
               const Component& owner);
void ReadVec3(const nlohmann::json& properties, std::string_view key, Vec3& value, const Component& owner);
}  // namespace NavProperties

}  // namespace reaper
