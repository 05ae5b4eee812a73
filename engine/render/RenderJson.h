#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace reaper::RenderJson {

// Template readers for the render components. Each leaves `value` as it was
// when the key is absent, and logs one warning naming `owner` and the key
// when the value has the wrong shape.

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
void ReadColor(const nlohmann::json& properties, std::string_view key, Color& value, std::string_view owner);
void ReadVec2(const nlohmann::json& properties, std::string_view key, Vec2& value, std::string_view owner);
void ReadVec3(const nlohmann::json& properties, std::string_view key, Vec3& value, std::string_view owner);
void ReadFloat(const nlohmann::json& properties, std::string_view key, float& value, std::string_view owner);
void ReadInt(const nlohmann::json& properties, std::string_view key, int& value, std::string_view owner);
void ReadBool(const nlohmann::json& properties, std::string_view key, bool& value, std::string_view owner);
void ReadString(const nlohmann::json& properties, std::string_view key, std::string& value, std::string_view owner);

// "#RRGGBB" or "#RRGGBBAA" (the '#' may be left off); false when malformed.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace reaper::RenderJson
