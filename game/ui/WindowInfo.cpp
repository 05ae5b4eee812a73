/*
 * Fills a window's settings from the JSON properties of its asset, one key at a time. An absent
 * key leaves the member at its default, and an unusable value does the same. For enumerations,
 * ease, opening scale and out-of-range times the log also names the object and the value used
 * instead, while flags, positions and the group are passed over silently.
 */
#include "game/ui/WindowInfo.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNumber.h"

namespace reaper {
namespace {
// The index in each table is cast straight to the enumeration, so the order must match the
// enumerators' values.
const char* const kWindowTypes[] = {"Normal", "Modal", "Tips", "System"};
const char* const kAnimTypes[] = {"None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"};

// An enumeration stored by number or by member name; anything else keeps the
// default and says so.
template <class E, std::size_t N>
void ReadEnum(const nlohmann::json& p, const char* key, const char* const (&names)[N], E& out,
              const std::string& owner) {
  auto it = p.find(key);
  if (it == p.end()) return;
  if (it->is_number_integer()) {
    const long long v = it->get<long long>();
    // With the four window types, 3 is accepted as "System" while 4 and -1 fall through to the
    // error below.
    if (v >= 0 && v < static_cast<long long>(N)) {
      out = static_cast<E>(v);
      return;
    }
  } else if (it->is_string()) {
    for (std::size_t i = 0; i < N; ++i) {
      // The match is exact, including case: "Modal" gives 1, "modal" is reported as unknown.
      if (it->get<std::string>() == names[i]) {
        out = static_cast<E>(i);
        return;
      }
    }
  }
  // Nothing has been written to out on this path, so it still indexes the name of the default that
  // stays in force.
  Log::Error("WindowInfo on " + owner + ": " + key + " " + it->dump() + " is not a known value; " +
             names[static_cast<std::size_t>(out)] + " used");
}

void ReadVec3(const nlohmann::json& p, const char* key, Vec3& out) {
  auto it = p.find(key);
  if (it == p.end() || !it->is_array() || it->size() < 3) return;
  // All three elements are checked before the assignment, so a bad one cannot leave the vector
  // half changed.
  for (std::size_t i = 0; i < 3; ++i)
    if (!(*it)[i].is_number()) return;
  out = {JsonNumber::ToFloat((*it)[0]), JsonNumber::ToFloat((*it)[1]), JsonNumber::ToFloat((*it)[2])};
}
}  // namespace

void WindowInfo::Read(const nlohmann::json& p) {
  const std::string& owner = GetGameObject().Name();
  ReadEnum(p, "windowType", kWindowTypes, windowType, owner);
  ReadEnum(p, "openAnimType", kAnimTypes, openAnimType, owner);
  ReadEnum(p, "closeAnimType", kAnimTypes, closeAnimType, owner);
  if (auto it = p.find("animTime"); it != p.end() && it->is_number()) {
    const float t = JsonNumber::ToFloat(*it);
    // Zero is a valid duration; negative and non-finite numbers are refused.
    if (std::isfinite(t) && t >= 0.0f)
      animTime = t;
    else
      Log::Error("WindowInfo on " + owner + ": animTime " + it->dump() + " is not a duration; 0.3 used");
  }
  if (auto it = p.find("closeAnimTime"); it != p.end()) {
    // A value that is not a number becomes -1 and so fails the same test as a negative one. The
    // member then stays negative, and CloseAnimTime() falls back to animTime: with "closeAnimTime"
    // -2 and "animTime" 0.5, closing takes 0.5 s.
    const float t = it->is_number() ? JsonNumber::ToFloat(*it) : -1.0f;
    if (std::isfinite(t) && t >= 0.0f)
      closeAnimTime = t;
    else
      Log::Error("WindowInfo on " + owner + ": closeAnimTime " + it->dump() + " is not a duration; animTime used");
  }
  if (auto it = p.find("openEase"); it != p.end()) {
    if (!it->is_string() || !Easing::Parse(it->get<std::string>().c_str(), openEase))
      Log::Error("WindowInfo on " + owner + ": openEase " + it->dump() + " is not an ease; " + Easing::Name(openEase) +
                 " used");
  }
  if (auto it = p.find("openScaleFrom"); it != p.end()) {
    // Uses -1 for a non-number in the same way. Both ends are allowed, so 1 opens at full size,
    // while 1.2 is refused.
    const float s = it->is_number() ? JsonNumber::ToFloat(*it) : -1.0f;
    if (std::isfinite(s) && s >= 0.0f && s <= 1.0f)
      openScaleFrom = s;
    else
      Log::Error("WindowInfo on " + owner + ": openScaleFrom " + it->dump() + " is not from 0 to 1; 0 used");
  }
  if (auto it = p.find("closeOnEmpty"); it != p.end() && it->is_boolean()) closeOnEmpty = it->get<bool>();
  if (auto it = p.find("mask"); it != p.end() && it->is_boolean()) mask = it->get<bool>();
  ReadVec3(p, "defaultPos", defaultPos);
  ReadVec3(p, "openPos", openPos);
  // Stays 0 unless an integer is given, and WindowMgr::OpenWindow closes no other windows for
  // group 0.
  if (auto it = p.find("group"); it != p.end() && it->is_number_integer()) group = JsonNumber::ToInt(*it);
}

}  // namespace reaper
