/*
 * Reads optional typed fields from a JSON node into variables that already hold their defaults.
 * Each reader writes only when the key is there with the expected type.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/scene/JsonNumber.h"

namespace reaper::UiJson {

// Reads [x, y] under `key`; a missing or malformed value leaves `out` alone.
inline void ReadVec2(const nlohmann::json& node, const char* key, Vec2& out) {
  auto it = node.find(key);
  // Both elements are checked before writing, so `out` is never half changed: [3, 4, 5] gives (3,
  // 4), while [3] or [3, "4"] changes nothing.
  if (it == node.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return;
  out = {JsonNumber::ToFloat((*it)[0]), JsonNumber::ToFloat((*it)[1])};
}

inline void ReadFloat(const nlohmann::json& node, const char* key, float& out) {
  auto it = node.find(key);
  if (it != node.end() && it->is_number()) out = JsonNumber::ToFloat(*it);
}

inline void ReadInt(const nlohmann::json& node, const char* key, int& out) {
  auto it = node.find(key);
  if (it != node.end() && it->is_number()) out = JsonNumber::ToInt(*it);
}

inline void ReadBool(const nlohmann::json& node, const char* key, bool& out) {
  auto it = node.find(key);
  if (it != node.end() && it->is_boolean()) out = it->get<bool>();
}

// Reports whether it wrote, so a caller can tell an absent key from an empty string.
inline bool ReadString(const nlohmann::json& node, const char* key, std::string& out) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace reaper::UiJson
