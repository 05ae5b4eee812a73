/*
 * Keeps a backdrop standing ahead of the main camera and turned along its heading. Place does the
 * work, once on enabling and then in LateUpdate of drawn frames, using the distance that Read may
 * have replaced.
 */
#include "game/actors/SkyBackdrop.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/run/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNumber.h"

namespace reaper {

void SkyBackdrop::Read(const nlohmann::json& properties) {
  Component::Read(properties);
  auto it = properties.find("ahead");
  // Without the key the default distance stays, with no warning.
  if (it == properties.end()) return;
  if (it->is_number() && JsonNumber::ToFloat(*it) > 0.0f)
    ahead_ = JsonNumber::ToFloat(*it);
  else
    Log::Warning("SkyBackdrop: \"ahead\" must be a positive number; the sky stands " + std::to_string(ahead_) +
                 " units ahead");
}

void SkyBackdrop::OnEnable() { Place(); }

void SkyBackdrop::LateUpdate() {
  if (Engine::Drawing()) Place();
}

void SkyBackdrop::Place() {
  const Camera* cam = Camera::Main();
  if (!cam) return;
  const Transform& eye = cam->GetTransform();
  Vec3 heading = eye.Forward();
  heading.y = 0.0f;
  // A camera looking straight down has no heading: the wall keeps its turn.
  const float length = heading.Magnitude();
  if (length < 1e-4f) return;
  heading = heading * (1.0f / length);
  const Vec3 from = eye.Position();
  // Height is fixed at 0 whatever the camera's. From (5, 10, 0) with heading +x, the wall stands
  // at (39, 0, 0), turned 90 degrees.
  GetTransform().SetPosition(Vec3{from.x + heading.x * ahead_, 0.0f, from.z + heading.z * ahead_});
  GetTransform().SetEulerAngles(Vec3{0.0f, std::atan2(heading.x, heading.z) * Mathf::kRad2Deg, 0.0f});
}

}  // namespace reaper
