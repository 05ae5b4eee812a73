/*
 * Reads typed values for render components out of template JSON. The readers share one pattern:
 * Find looks the key up, a missing key returns quietly, a value of the right shape is converted
 * and stored, and anything else goes to Complain with the caller's variable untouched. Callers can
 * therefore pass in their current value as the default.
 */
#include "engine/render/RenderJson.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/JsonNumber.h"

namespace reaper::RenderJson {
namespace {
// The result points into p, so it is valid only while p lives unchanged. A p that is not an object
// counts as having no keys, which means no warning.
const nlohmann::json* Find(const nlohmann::json& p, std::string_view key) {
  if (!p.is_object()) return nullptr;
  auto it = p.find(key);
  return it == p.end() ? nullptr : &*it;
}

void Complain(std::string_view owner, std::string_view key, std::string_view expected) {
  Log::Warning(std::string(owner) + ": \"" + std::string(key) + "\" should be " + std::string(expected) +
               "; keeping the default");
}

// The value 0 to 15 of a hex digit in either case, or -1 for another character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Writes out only once the whole text has parsed. "#FF8000" gives the bytes 255, 128 and 0, so
// about (1, 0.502, 0), with alpha left at 1.
bool ParseHexColor(std::string_view text, Color& out) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  float channels[4] = {1, 1, 1, 1};
  // Steps over two digits at a time; the length check above guarantees that text[i + 1] exists.
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

void ReadColor(const nlohmann::json& p, std::string_view key, Color& value, std::string_view owner) {
  const nlohmann::json* v = Find(p, key);
  if (!v) return;
  if (v->is_string()) {
    // Passing value directly is fine because ParseHexColor does not touch it on failure.
    if (!ParseHexColor(v->get<std::string>(), value)) Complain(owner, key, "a colour \"#RRGGBB\" or [r, g, b, a]");
    return;
  }
  if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
    // Collected in a local array first, so a bad third entry cannot leave a half-changed colour.
    // With three entries alpha stays 1. Numbers outside 0..1 are not clamped here.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_number()) {
        Complain(owner, key, "a colour \"#RRGGBB\" or [r, g, b, a]");
        return;
      }
      c[i] = JsonNumber::ToFloat((*v)[i]);
    }
    value = {c[0], c[1], c[2], c[3]};
    return;
  }
  Complain(owner, key, "a colour \"#RRGGBB\" or [r, g, b, a]");
}

void ReadVec2(const nlohmann::json& p, std::string_view key, Vec2& value, std::string_view owner) {
  const nlohmann::json* v = Find(p, key);
  if (!v) return;
  if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
    value = {JsonNumber::ToFloat((*v)[0]), JsonNumber::ToFloat((*v)[1])};
    return;
  }
  Complain(owner, key, "two numbers [x, y]");
}

void ReadVec3(const nlohmann::json& p, std::string_view key, Vec3& value, std::string_view owner) {
  const nlohmann::json* v = Find(p, key);
  if (!v) return;
  if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() && (*v)[2].is_number()) {
    value = {JsonNumber::ToFloat((*v)[0]), JsonNumber::ToFloat((*v)[1]), JsonNumber::ToFloat((*v)[2])};
    return;
  }
  Complain(owner, key, "three numbers [x, y, z]");
}

void ReadFloat(const nlohmann::json& p, std::string_view key, float& value, std::string_view owner) {
  const nlohmann::json* v = Find(p, key);
  if (!v) return;
  if (v->is_number()) {
    value = JsonNumber::ToFloat(*v);
    return;
  }
  Complain(owner, key, "a number");
}

void ReadInt(const nlohmann::json& p, std::string_view key, int& value, std::string_view owner) {
  const nlohmann::json* v = Find(p, key);
  if (!v) return;
  // A number written as 3.0 is a floating-point value to the JSON library, so it gets the warning
  // instead of being converted.
  if (v->is_number_integer()) {
    value = JsonNumber::ToInt(*v);
    return;
  }
  Complain(owner, key, "a whole number");
}

void ReadBool(const nlohmann::json& p, std::string_view key, bool& value, std::string_view owner) {
  const nlohmann::json* v = Find(p, key);
  if (!v) return;
  if (v->is_boolean()) {
    value = v->get<bool>();
    return;
  }
  Complain(owner, key, "true or false");
}

void ReadString(const nlohmann::json& p, std::string_view key, std::string& value, std::string_view owner) {
  const nlohmann::json* v = Find(p, key);
  if (!v) return;
  if (v->is_string()) {
    value = v->get<std::string>();
    return;
  }
  Complain(owner, key, "a text");
}

}  // namespace reaper::RenderJson
