#pragma once

#include <nlohmann/json.hpp>

namespace reaper::JsonNumber {

// Numbers read from templates, controllers and other asset files. A cast of
// a double beyond the target's range is undefined, so every read goes through
// these: a number too large for a float or an int is clamped to the nearest
// value that fits, with a warning; a value that is no number gives `fallback`.
float ToFloat(const nlohmann::json& value, float fallback = 0.0f);
int ToInt(const nlohmann::json& value, int fallback = 0);

}  // namespace reaper::JsonNumber
