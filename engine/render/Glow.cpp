/*
 * Fills a glow from its template's JSON. The radius goes through SetRadius, so a negative one
 * becomes 0; the rest is read straight into the fields.
 */
#include "engine/render/Glow.h"

#include "engine/render/RenderJson.h"

namespace reaper {

void Glow::Read(const nlohmann::json& properties) {
  float radius = radius_;
  RenderJson::ReadFloat(properties, "radius", radius, "Glow");
  SetRadius(radius);
  RenderJson::ReadColor(properties, "color", color_, "Glow");
  RenderJson::ReadBool(properties, "flat", flat_, "Glow");
  RenderJson::ReadFloat(properties, "height", height_, "Glow");
}

}  // namespace reaper
