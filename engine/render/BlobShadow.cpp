/*
 * Applies template properties to a shadow, starting from its current values and passing radius and
 * strength through their setters, which clamp them.
 */
#include "engine/render/BlobShadow.h"

#include "engine/render/RenderJson.h"

namespace reaper {

void BlobShadow::Read(const nlohmann::json& properties) {
  float radius = radius_, strength = strength_;
  RenderJson::ReadFloat(properties, "radius", radius, "BlobShadow");
  RenderJson::ReadFloat(properties, "strength", strength, "BlobShadow");
  RenderJson::ReadFloat(properties, "height", height_, "BlobShadow");
  SetRadius(radius);
  SetStrength(strength);
}

}  // namespace reaper
