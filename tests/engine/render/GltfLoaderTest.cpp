/*
 * Loads a two-node glTF model and checks what arrives in ModelData, then feeds the loader broken
 * input and checks how it gives up. The first test follows the indices that tie the result
 * together: roots to nodes, nodes to children and meshes, with material values ending up in the
 * vertices. The second parses the same fixture as JSON, spoils one copy per case, writes it to a
 * temporary folder and loads it from there. A failed load must return false, fill in the error
 * text and, for the spoiled copies, leave the model empty.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/GltfLoader.h"
#include "support/TempDir.h"

namespace reaper::test {
namespace {

const std::filesystem::path kTwoParts = std::filesystem::path(REAPER_TEST_ASSETS_DIR) / "Models" / "two_parts.gltf";

void ExpectVec(Vec3 v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(GltfLoader, ReadsTheNodeTreeMeshesAndMaterials) {
  ModelData model;
  std::string error;
  ASSERT_TRUE(GltfLoader::Load(kTwoParts, model, error)) << error;

  // Sizes are asserted, not just expected, because the lines below index nodes 0 and 1 directly.
  ASSERT_EQ(model.nodes.size(), 2u);
  ASSERT_EQ(model.roots, std::vector<int>{0});
  const ModelNode& body = model.nodes[0];
  const ModelNode& scythe = model.nodes[1];
  EXPECT_EQ(body.name, "Reaper");
  EXPECT_EQ(body.children, std::vector<int>{1});
  EXPECT_EQ(scythe.name, "Scythe");
  EXPECT_EQ(scythe.parent, 0);
  EXPECT_EQ(model.FindNode("Scythe"), 1);
  ExpectVec(body.translation, 0, 1, 0);
  ExpectVec(scythe.translation, 0.5f, 0, 0);
  ExpectVec(scythe.scale, 2, 2, 2);
  // The angle is in degrees and is worked back from the stored rotation, so it gets a wider
  // tolerance than the vectors.
  EXPECT_NEAR(scythe.rotation.EulerAngles().y, 90.0f, 0.01f);

  ASSERT_EQ(model.materials.size(), 2u);
  EXPECT_EQ(model.materials[0].name, "Robe");
  EXPECT_FALSE(model.materials[0].blend);
  EXPECT_EQ(model.materials[1].name, "Glow");
  EXPECT_TRUE(model.materials[1].blend);
  EXPECT_FLOAT_EQ(model.materials[1].baseColor.a, 0.5f);
  ExpectVec(model.materials[1].emissive, 0.5f, 0.6f, 0.7f);

  // Positions and normals as stored; the blade has no normals and gets its face's.
  ASSERT_EQ(body.mesh, 0);
  ASSERT_EQ(scythe.mesh, 1);
  // The second mesh hangs on a node scaled by 2 and turned by 90 degrees, yet its vertices are
  // still expected at (1, 0, 0) and (0, 1, 0): node transforms stay on the node and are not baked
  // into the mesh.
  for (const ModelMesh& mesh : model.meshes) {
    SCOPED_TRACE(mesh.name);
    ASSERT_EQ(mesh.data.vertices.size(), 3u);
    ExpectVec(mesh.data.vertices[1].position, 1, 0, 0);
    ExpectVec(mesh.data.vertices[2].position, 0, 1, 0);
    for (const MeshVertex& v : mesh.data.vertices) ExpectVec(v.normal, 0, 0, 1);
    // The bounds are taken per axis: x = 1 comes from the second vertex and y = 1 from the third.
    ExpectVec(mesh.data.boundsMax, 1, 1, 0);
  }
  // Each mesh carries its material's colour, and only the blended one is see-through.
  const MeshVertex& robe = model.meshes[0].data.vertices[0];
  const MeshVertex& glow = model.meshes[1].data.vertices[0];
  EXPECT_FLOAT_EQ(robe.color.r, 0.2f);
  EXPECT_FLOAT_EQ(robe.color.b, 0.3f);
  EXPECT_FALSE(model.meshes[0].data.translucent);
  EXPECT_FLOAT_EQ(glow.color.a, 0.5f);
  ExpectVec(glow.emissive, 0.5f, 0.6f, 0.7f);
  EXPECT_TRUE(model.meshes[1].data.translucent);
}

// Damaged copies of the fixture: each is refused, says why and leaves nothing behind.
TEST(GltfLoader, RefusesDamagedFilesWithTheirReason) {
  std::ifstream in(kTwoParts);
  const nlohmann::json good = nlohmann::json::parse(in);
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* reason;
  };
  // Each reason is a fragment of the expected message, so a file refused for some other cause
  // still fails its case. In the loop case node 1 is already a child of node 0, and naming 0 as
  // its child closes the circle 0, 1, 0. Material 7 is out of range because the fixture has two.
  const Case cases[] = {
      {"accessor past its buffer", [](nlohmann::json& j) { j["accessors"][0]["count"] = 300; }, "past the end"},
      {"fewer normals than positions", [](nlohmann::json& j) { j["accessors"][1]["count"] = 2; }, "normals for"},
      {"an index past the vertices",
       [](nlohmann::json& j) {
         // Two positions leave only indices 0 and 1 valid, so a triangle that names a third vertex
         // must be refused.
         j["accessors"].push_back({{"bufferView", 0}, {"componentType", 5126}, {"count", 2}, {"type", "VEC3"}});
         j["meshes"][1]["primitives"][0]["attributes"]["POSITION"] = 3;
       },
       "index past"},
      {"lines instead of triangles", [](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["mode"] = 1; },
       "triangle"},
      {"a node its own grandparent", [](nlohmann::json& j) { j["nodes"][1]["children"] = {0}; }, "loop"},
      {"a material that is not there", [](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["material"] = 7; },
       "material"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one damage from hiding behind another.
    nlohmann::json j = good;
    c.damage(j);
    const auto file = dir / "damaged.gltf";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before Load opens it.
    std::ofstream(file) << j.dump();
    ModelData model;
    std::string error;
    EXPECT_FALSE(GltfLoader::Load(file, model, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(model.nodes.empty() && model.meshes.empty() && model.materials.empty());
  }

  // Not glTF at all, cut short, or not there.
  std::ofstream(dir / "text.gltf") << "a grave, not a model";
  const std::string cut = good.dump();
  std::ofstream(dir / "cut.gltf") << cut.substr(0, cut.size() / 2);
  for (const char* name : {"text.gltf", "cut.gltf", "missing.gltf", "empty.glb"}) {
    SCOPED_TRACE(name);
    // Opening the stream is enough to create a file of zero bytes. "missing.gltf" gets no such
    // step and stays absent.
    if (std::string(name) == "empty.glb") std::ofstream(dir / name) << "";
    ModelData model;
    std::string error;
    EXPECT_FALSE(GltfLoader::Load(dir / name, model, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace reaper::test
