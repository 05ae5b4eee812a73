#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Vec2.h"

namespace reaper::UiJson {

// Reads [x, y] under `key`; a missing or malformed value leaves `out` alone.
inline void ReadVec2(const nlohmann::json& node, const char* key, Vec2& out) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return;
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

inline void ReadFloat(const nlohmann::json& node, const char* key, float& out) {
  auto it = node.find(key);
  if (it != node.end() && it->is_number()) out = it->get<float>();
}

inline void ReadInt(const nlohmann::json& node, const char* key, int& out) {
  auto it = node.find(key);
  if (it != node.end() && it->is_number()) out = static_cast<int>(it->get<double>());
}

inline void ReadBool(const nlohmann::json& node, const char* key, bool& out) {
  auto it = node.find(key);
  if (it != node.end() && it->is_boolean()) out = it->get<bool>();
}

inline bool ReadString(const nlohmann::json& node, const char* key, std::string& out) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace reaper::UiJson
