/*
 * Swings a door's leaves, or sets its animator's bool, according to who stands in the trigger
 * volume. Trigger enters and exits keep intoList; its change from empty to one calls OpenFor and
 * its change back to empty calls Close, so people in between move nothing. Read must run before
 * Awake, which fills in the default layer mask only if none was read and then looks up the leaves
 * the chosen mode needs.
 */
#include "game/actors/DoorProxy.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNumber.h"
#include "engine/scene/Layers.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiJson.h"

namespace reaper {

namespace {
constexpr std::size_t kUsualCrowd = 8;  // characters in one doorway at once, reserved up front

// Takes a member name or an integer, which is looked up by its decimal text. A missing key or an
// unknown value leaves `out` at its default.
template <class E>
void ReadEnum(const nlohmann::json& properties, const char* key, E& out) {
  auto it = properties.find(key);
  if (it == properties.end()) return;
  std::optional<E> v;
  if (it->is_string())
    v = EnumFromName<E>(it->get<std::string>());
  else if (it->is_number_integer())
    v = EnumFromName<E>(std::to_string(JsonNumber::ToInt(*it)));
  if (v)
    out = *v;
  else
    Log::Warning(std::string("DoorProxy: ") + key + " " + it->dump() + " is no " + std::string(EnumTypeName<E>()));
}

Quat LocalYaw(float degrees) { return Quat::Euler({0.0f, degrees, 0.0f}); }
}  // namespace

void DoorProxy::Read(const nlohmann::json& properties) {
  Component::Read(properties);
  UiJson::ReadFloat(properties, "openDoubleAngle", openDoubleAngle);
  UiJson::ReadFloat(properties, "openSingleAngle", openSingleAngle);
  ReadEnum(properties, "doorDir", doorDir);
  ReadEnum(properties, "doorMode", doorMode);
  if (auto it = properties.find("layers"); it != properties.end() && it->is_array()) {
    // A given list replaces the mask instead of adding to it, so an empty list makes a door that
    // no character opens.
    layers = 0;
    for (const auto& name : *it)
      if (name.is_string()) layers |= Layers::Mask(Layers::NameToLayer(name.get<std::string>()));
    layersSet_ = true;
  }
}

void DoorProxy::Awake() {
  if (!layersSet_) {
    layers = ~(Layers::Mask(Layers::NameToLayer("ClickTrigger")) | Layers::Mask(Layers::NameToLayer("UI")));
  }
  intoList.reserve(kUsualCrowd);
  anim = GetGameObject().GetComponentInChildren<Animator>(true);
  Transform& t = GetTransform();
  if (doorMode == DoorMode::Double) {
    doorL = t.Find("door_left/door");
    doorR = t.Find("door_right/door");
    if (!doorL || !doorR)
      Log::Warning("DoorProxy: " + GetGameObject().Name() + " lacks door_left/door or door_right/door");
  } else if (doorMode == DoorMode::Single) {
    door = t.Find("Door");
    if (!door) Log::Warning("DoorProxy: " + GetGameObject().Name() + " has no leaf \"Door\"");
  } else if (!anim) {
    Log::Warning("DoorProxy: animated door " + GetGameObject().Name() + " has no animator; it never opens");
  }
}

bool DoorProxy::Accepts(const Component& other) const {
  return (Layers::Mask(other.GetGameObject().Layer()) & layers) != 0;
}

void DoorProxy::OnTriggerEnter(Component& other) {
  if (!Accepts(other)) return;
  Transform* node = &other.GetTransform();
  // A node is listed once however often it enters, so a single exit takes it out.
  if (std::find(intoList.begin(), intoList.end(), node) != intoList.end()) return;
  if (intoList.empty()) OpenFor(node->Position());
  intoList.push_back(node);
}

void DoorProxy::OnTriggerExit(Component& other) {
  // Layers are not checked again: whoever was let into the list must be able to leave it, even if
  // its layer has changed since.
  auto it = std::find(intoList.begin(), intoList.end(), &other.GetTransform());
  if (it == intoList.end()) return;
  intoList.erase(it);
  if (intoList.empty()) Close();
}

void DoorProxy::OpenFor(Vec3 p) {
  if (doorMode == DoorMode::Anim) {
    if (anim) anim->SetBool("Open", true);
    return;
  }
  const Vec3 d = GetTransform().Position();
  // True when the character stands on the side doorDir starts from. With L2R, a door at x = 4 and
  // a character at x = 3 give true: a single leaf turns to +90, a double door's left leaf to -90
  // and its right one to +90.
  bool f = false;
  switch (doorDir) {
    case DoorDir::L2R:
      f = p.x <= d.x;
      break;
    case DoorDir::R2L:
      f = p.x >= d.x;
      break;
    case DoorDir::U2D:
      f = p.z >= d.z;
      break;
    case DoorDir::D2U:
      f = p.z <= d.z;
      break;
  }
  if (doorMode == DoorMode::Double) {
    const float s = (doorDir == DoorDir::L2R || doorDir == DoorDir::D2U) ? 1.0f : -1.0f;
    if (doorL) {
      // A swing still running is ended first, or two tweens would turn the same leaf.
      Tweens::Kill(doorL);
      Tweens::LocalRotate(*doorL, LocalYaw((f ? -s : s) * openDoubleAngle), kSwingSeconds);
    }
    if (doorR) {
      Tweens::Kill(doorR);
      Tweens::LocalRotate(*doorR, LocalYaw((f ? s : -s) * openDoubleAngle), kSwingSeconds);
    }
  } else if (door) {
    Tweens::Kill(door);
    Tweens::LocalRotate(*door, LocalYaw(f ? openSingleAngle : -openSingleAngle), kSwingSeconds);
  }
}

void DoorProxy::Close() {
  emptyOpen_ = 0.0f;
  if (doorMode == DoorMode::Anim) {
    if (anim) anim->SetBool("Open", false);
    return;
  }
  // Leaves the mode does not use are null and skipped; identity is the shut pose.
  for (Transform* leaf : {doorL, doorR, door}) {
    if (!leaf) continue;
    Tweens::Kill(leaf);
    Tweens::LocalRotate(*leaf, Quat::Identity(), kSwingSeconds);
  }
}

void DoorProxy::Update() {
  // Anyone in the doorway, or a bool already false, sets the count back, so only an unbroken empty
  // second shuts the door.
  if (doorMode != DoorMode::Anim || !anim || !intoList.empty() || !anim->GetBool("Open")) {
    emptyOpen_ = 0.0f;
    return;
  }
  emptyOpen_ += Time::DeltaTime();
  if (emptyOpen_ >= kAutoCloseSeconds) Close();
}

}  // namespace reaper
