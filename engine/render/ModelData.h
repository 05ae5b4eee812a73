#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Quat.h"
#include "engine/base/Vec3.h"
#include "engine/render/MeshData.h"

namespace reaper {

// A surface of a model: its colour (alpha below 1 when the file asks for
// blending) and the light it gives off itself.
struct ModelMaterial {
  std::string name;
  Color baseColor = Color::White();
  Vec3 emissive{};
  bool blend = false;
};

// A node of a model's tree, placed relative to its parent. Moving parts
// (arms, a scythe, a door leaf) are nodes of their own so that animations can
// turn them.
struct ModelNode {
  std::string name;
  int parent = -1;  // index into ModelData::nodes, -1 for a root
  std::vector<int> children;
  Vec3 translation{};
  Quat rotation = Quat::Identity();
  Vec3 scale{1, 1, 1};
  int mesh = -1;  // index into ModelData::meshes, -1 for a bare node
};

// The triangles of one node with its materials' colours baked into the
// vertices, so a node of several surfaces draws in one call.
struct ModelMesh {
  std::string name;
  MeshData data;
  std::vector<int> materials;  // the materials its primitives use, in order
};

// A loaded model: nodes in file order (parents may come after children in the
// file; `roots` lists the top ones), meshes and materials.
struct ModelData {
  std::vector<ModelNode> nodes;
  std::vector<int> roots;
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;

  // The first node of that name, or -1.
  int FindNode(const std::string& name) const;
};

}  // namespace reaper
