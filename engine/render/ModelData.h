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

// A model's solid parts as one mesh, so that a figure of several moving
// parts draws in one call: the triangles of every node with a mesh, each in
// that node's own space and tagged with its part (the node's place in
// `nodes` here). The renderer places each part by its object's transform,
// so the parts still move on their own.
struct ModelParts {
  static constexpr int kMax = 16;  // the part matrices a draw can hold
  MeshData mesh;
  std::vector<int> nodes;               // the node of each part
  std::vector<const MeshData*> meshes;  // the mesh of each part (that node's)

  bool Empty() const { return nodes.empty(); }
};

// A loaded model: nodes in file order (parents may come after children in the
// file; `roots` lists the top ones), meshes and materials.
struct ModelData {
  std::vector<ModelNode> nodes;
  std::vector<int> roots;
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  // Left empty for a model with a single mesh (nothing to merge), more parts
  // than ModelParts::kMax, or a see-through part (those sort one by one).
  ModelParts parts;

  // The first node of that name, or -1.
  int FindNode(const std::string& name) const;
  // Fills `parts` from the nodes and meshes; call once they are complete
  // (the parts point into `meshes`, which must not change afterwards).
  void MergeParts();
};

}  // namespace reaper
