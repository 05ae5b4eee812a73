/*
 * Reads template values into a caller's variable only after the whole value has passed its checks.
 * An absent key returns silently, while a bad one is logged through Complain and leaves the
 * variable as it was.
 */
#include "engine/nav/NavProperties.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNumber.h"

namespace reaper::NavProperties {
namespace {
void Complain(const Component& owner, std::string_view key, std::string_view expected) {
  Log::Error(std::string(owner.TypeName()) + " on " + owner.GetGameObject().Name() + ": property \"" +
             std::string(key) + "\" must be " + std::string(expected) + "; the default is kept");
}
}  // namespace

void ReadFloat(const nlohmann::json& properties, std::string_view key, float& value, float minimum,
               const Component& owner) {
  auto it = properties.find(key);
  if (it == properties.end()) return;
  // The order matters: get<double> throws on a non-number, so the type is tested first. The
  // minimum itself is accepted: with 0.5, a value of 0.5 passes and 0.4 is refused.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < minimum) {
    Complain(owner, key, "a number of at least " + std::to_string(minimum));
    return;
  }
  value = JsonNumber::ToFloat(*it);
}

void ReadVec3(const nlohmann::json& properties, std::string_view key, Vec3& value, const Component& owner) {
  auto it = properties.find(key);
  if (it == properties.end()) return;
  // The length is tested before the elements because indexing a const array past its end is
  // undefined.
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
    Complain(owner, key, "an array of three numbers [x, y, z]");
    return;
  }
  value = {JsonNumber::ToFloat((*it)[0]), JsonNumber::ToFloat((*it)[1]), JsonNumber::ToFloat((*it)[2])};
}

}  // namespace reaper::NavProperties
