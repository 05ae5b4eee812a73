/*
 * Fills a scene light's direction, colours and fog range from template properties, starting from
 * the values it already holds.
 */
#include "engine/render/SceneLight.h"

#include "engine/render/RenderJson.h"

namespace reaper {

void SceneLight::Read(const nlohmann::json& properties) {
  Vec3 direction = direction_;
  RenderJson::ReadVec3(properties, "direction", direction, "SceneLight");
  const Vec3 d = direction.Normalized();
  // A direction that normalises to zero is dropped and the old one stays; [0, -2, 0] is stored as
  // [0, -1, 0].
  if (!(d == Vec3::Zero())) direction_ = d;
  RenderJson::ReadColor(properties, "color", color_, "SceneLight");
  RenderJson::ReadColor(properties, "ambient", ambient_, "SceneLight");
  RenderJson::ReadColor(properties, "fogColor", fogColor_, "SceneLight");
  RenderJson::ReadFloat(properties, "fogNear", fogNear_, "SceneLight");
  RenderJson::ReadFloat(properties, "fogFar", fogFar_, "SceneLight");
}

}  // namespace reaper
