#include "game/actors/RotateProxy.h"

#include <nlohmann/json.hpp>

#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNumber.h"

namespace reaper {

void RotateProxy::Read(const nlohmann::json& properties) {
  Component::Read(properties);
  auto it = properties.find("speed");
  if (it != properties.end() && it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
      (*it)[2].is_number())
    speed = {JsonNumber::ToFloat((*it)[0]), JsonNumber::ToFloat((*it)[1]), JsonNumber::ToFloat((*it)[2])};
}

void RotateProxy::Update() {
  // A spinning marker is only ever seen.
  if (!Engine::Drawing()) return;
  // Added as a turn about the local axes rather than to the Euler angles,
  // which would wrap and lock at a pitch of 90 degrees.
  const Vec3 step = speed * Time::DeltaTime();
  Transform& t = GetTransform();
  t.SetLocalRotation(t.LocalRotation() * Quat::Euler(step));
}

}  // namespace reaper
