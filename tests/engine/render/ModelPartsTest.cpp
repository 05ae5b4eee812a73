#include <gtest/gtest.h>

#include <string>

#include "engine/render/ModelData.h"

namespace reaper::test {
namespace {

// A model of `meshNodes` nodes with a mesh each (mesh i has i + 1
// triangles, its vertices at x = i) under a bare root node.
ModelData Figure(int meshNodes) {
  ModelData model;
  model.nodes.push_back({"Root"});
  model.roots = {0};
  for (int i = 0; i < meshNodes; ++i) {
    ModelMesh mesh;
    mesh.name = "Mesh" + std::to_string(i);
    for (int t = 0; t <= i; ++t) {
      const float x = static_cast<float>(i);
      mesh.data.AddTriangle({x, 0, 0}, {x, 1, 0}, {x, 0, 1}, {1, 0, 0});
    }
    mesh.data.ComputeBounds();
    model.meshes.push_back(std::move(mesh));
    ModelNode node;
    node.name = "Part" + std::to_string(i);
    node.parent = 0;
    node.mesh = i;
    model.nodes[0].children.push_back(static_cast<int>(model.nodes.size()));
    model.nodes.push_back(node);
  }
  return model;
}

TEST(ModelParts, TagsEveryVertexWithItsPartInNodeOrder) {
  ModelData model = Figure(3);
  // The last node shares the first node's mesh: it is a part of its own.
  ModelNode again;
  again.name = "Again";
  again.parent = 0;
  again.mesh = 0;
  model.nodes.push_back(again);
  model.MergeParts();

  const ModelParts& parts = model.parts;
  ASSERT_EQ(parts.nodes, (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(parts.meshes.size(), 4u);
  EXPECT_EQ(parts.meshes[0], &model.meshes[0].data);
  EXPECT_EQ(parts.meshes[2], &model.meshes[2].data);
  EXPECT_EQ(parts.meshes[3], &model.meshes[0].data);
  // 1 + 2 + 3 + 1 triangles, each part's vertices as in its own mesh.
  ASSERT_EQ(parts.mesh.vertices.size(), 21u);
  ASSERT_EQ(parts.mesh.parts.size(), 21u);
  const int expected[] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3};
  for (std::size_t v = 0; v < 21; ++v) {
    SCOPED_TRACE(v);
    const int part = parts.mesh.parts[v];
    EXPECT_EQ(part, expected[v]);
    // Mesh i lies at x = i; the fourth part repeats mesh 0.
    EXPECT_FLOAT_EQ(parts.mesh.vertices[v].position.x, part == 3 ? 0.0f : static_cast<float>(part));
  }
  EXPECT_FALSE(parts.mesh.translucent);
}

TEST(ModelParts, LeftEmptyWhereOneCallCannotDrawTheModel) {
  struct Case {
    const char* what;
    int meshNodes;
    bool seeThrough;
  };
  const Case cases[] = {
      {"one mesh: nothing to merge", 1, false},
      {"more parts than a draw holds", ModelParts::kMax + 1, false},
      {"a see-through part (it sorts on its own)", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelData model = Figure(c.meshNodes);
    if (c.seeThrough) model.meshes[1].data.translucent = true;
    model.MergeParts();
    EXPECT_TRUE(model.parts.Empty());
    EXPECT_TRUE(model.parts.mesh.vertices.empty());
  }
  ModelData most = Figure(ModelParts::kMax);
  most.MergeParts();
  EXPECT_EQ(most.parts.nodes.size(), static_cast<std::size_t>(ModelParts::kMax));
}

}  // namespace
}  // namespace reaper::test
