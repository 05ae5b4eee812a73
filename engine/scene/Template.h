#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vec3.h"

namespace reaper {

// The data of a scene object tree, read from a JSON file under assets/:
//   { "name": "...", "layer": "UI", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "RectTransform", ...properties... } ],
//     "children": [ ...nodes... ] }
// A node may instead say "include": "path/of/another/template".
//
// The tree is read once, when the template is made, into nodes that hold
// what building an object needs (names, flags, placement, component types);
// every instance is built from those, and only each component's own
// properties are read from the JSON again.
class Template {
 public:
  // A component of a node: its type and the JSON object of its properties.
  struct Part {
    std::string type;
    const nlohmann::json* properties = nullptr;
  };
  // One object of the tree.
  struct Node {
    // Non-empty: the template built in this node's place; then only `name`
    // (when hasName), `active`, `position`, `rotation` (when hasRotation)
    // and `scale` say anything, each overriding the included root's.
    std::string include;
    std::string name = "GameObject";
    bool hasName = false;
    std::optional<std::string> layerName;
    std::optional<int> layerNumber;
    std::optional<bool> active;
    std::optional<Vec3> position;
    bool hasRotation = false;
    Vec3 rotation = Vec3::Zero();  // zero when the rotation is missing or malformed
    std::optional<Vec3> scale;
    std::vector<Part> components;
    std::vector<Node> children;
  };
  // Nodes deeper than this below a template's root are never built (they
  // are cut off with an error), so they are not read either.
  static constexpr int kMaxDepth = 32;

  Template(std::string path, nlohmann::json root);
  // The nodes point into the JSON they were read from.
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& Path() const { return path_; }
  const nlohmann::json& Root() const { return root_; }
  // The root object's name.
  std::string Name() const { return root_.value("name", std::string()); }
  const Node& RootNode() const { return node_; }
  // Empty when the tree could be read; else what is malformed in it (the
  // template then builds nothing).
  const std::string& Malformed() const { return malformed_; }

 private:
  std::string path_;
  nlohmann::json root_;
  Node node_;
  std::string malformed_;
};

}  // namespace reaper
