#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace reaper {

// The data of a scene object tree, read from a JSON file under assets/:
//   { "name": "...", "layer": "UI", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "RectTransform", ...properties... } ],
//     "children": [ ...nodes... ] }
// A node may instead say "include": "path/of/another/template".
class Template {
 public:
  Template(std::string path, nlohmann::json root) : path_(std::move(path)), root_(std::move(root)) {}

  const std::string& Path() const { return path_; }
  const nlohmann::json& Root() const { return root_; }
  // The root object's name.
  std::string Name() const { return root_.value("name", std::string()); }

 private:
  std::string path_;
  nlohmann::json root_;
};

}  // namespace reaper
