#include "engine/scene/Template.h"

#include "engine/scene/JsonNumber.h"

namespace reaper {
namespace {

// A three-number array under `key`, or nullopt when it is missing, not an
// array or shorter than three.
std::optional<Vec3> ReadVec3(const nlohmann::json& node, const char* key) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_array() || it->size() < 3) return std::nullopt;
  return Vec3{JsonNumber::ToFloat((*it)[0]), JsonNumber::ToFloat((*it)[1]), JsonNumber::ToFloat((*it)[2])};
}

// Reads `json` into `out`; throws the JSON library's exception where the
// data has the wrong kind (a name that is no string, a child that is no
// object), as building it would.
void ReadNode(const nlohmann::json& json, Template::Node& out, int depth) {
  if (depth > Template::kMaxDepth) return;  // cut off when built
  if (auto inc = json.find("include"); inc != json.end() && inc->is_string()) {
    out.include = inc->get<std::string>();
    if (auto n = json.find("name"); n != json.end() && n->is_string()) {
      out.name = n->get<std::string>();
      out.hasName = true;
    }
    if (auto a = json.find("active"); a != json.end() && a->is_boolean()) out.active = a->get<bool>();
    out.position = ReadVec3(json, "position");
    if (json.contains("rotation")) {
      out.hasRotation = true;
      out.rotation = ReadVec3(json, "rotation").value_or(Vec3::Zero());
    }
    out.scale = ReadVec3(json, "scale");
    return;
  }
  out.name = json.value("name", std::string("GameObject"));
  out.hasName = true;
  if (auto layer = json.find("layer"); layer != json.end()) {
    if (layer->is_string())
      out.layerName = layer->get<std::string>();
    else if (layer->is_number_integer())
      out.layerNumber = JsonNumber::ToInt(*layer);
  }
  out.active = json.value("active", true);
  out.position = ReadVec3(json, "position").value_or(Vec3::Zero());
  out.hasRotation = true;
  out.rotation = ReadVec3(json, "rotation").value_or(Vec3::Zero());
  out.scale = ReadVec3(json, "scale").value_or(Vec3::One());
  if (auto comps = json.find("components"); comps != json.end() && comps->is_array()) {
    out.components.reserve(comps->size());
    for (const auto& entry : *comps) out.components.push_back({entry.value("type", std::string()), &entry});
  }
  if (auto children = json.find("children"); children != json.end() && children->is_array()) {
    out.children.resize(children->size());
    for (std::size_t i = 0; i < children->size(); ++i) ReadNode((*children)[i], out.children[i], depth + 1);
  }
}

}  // namespace

Template::Template(std::string path, nlohmann::json root) : path_(std::move(path)), root_(std::move(root)) {
  try {
    ReadNode(root_, node_, 0);
  } catch (const nlohmann::json::exception& e) {
    node_ = {};
    malformed_ = e.what();
  }
}

}  // namespace reaper
