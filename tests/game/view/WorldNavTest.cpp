/*
 * Checks that the navigation meshes kept in the assets folder still agree with the world templates
 * they are baked from, and that a world gets its mesh even when its file can't be used. One test
 * bakes each template afresh and compares bytes, one starts a game and reads its log, and one
 * gives the loader damaged files and compares path answers. The resource root outlives a single
 * test, so the fixture sets it before each test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/GameBoot.h"
#include "game/view/WorldNav.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// A file that can't be opened gives an empty vector, not an error, so the bake test checks that
// the file exists before comparing.
Bytes ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> WorldTemplates() {
  std::vector<std::string> worlds;
  for (const auto& entry : fs::directory_iterator(fs::path(REAPER_ASSETS_DIR) / "Prefab/World"))
    if (entry.path().extension() == ".json") worlds.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting makes the worlds run in the same order on every
  // machine.
  std::sort(worlds.begin(), worlds.end());
  return worlds;
}

// Paths across the graveyard (the queues, the submit point, the street's far
// end and a point off the ground), one line each, to hold two meshes side by side.
std::vector<std::string> Answers(const NavMesh& mesh) {
  std::vector<std::string> out;
  NavMeshPath path;
  for (auto [from, to] : {std::pair{Vec3{-1.25f, 0, -10}, Vec3{0, 0, 5.5f}},
                          std::pair{Vec3{0, 0, 8.5f}, Vec3{-9, 0, 84}}, std::pair{Vec3{20, 0, 40}, Vec3{60, 0, 200}}}) {
    mesh.CalculatePath(from, to, path);
    std::string line = std::to_string(static_cast<int>(path.status));
    // Six decimals are printed, so -1.25 becomes "-1.250000" and smaller differences between two
    // meshes don't count.
    for (const Vec3& c : path.corners)
      line += " " + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
    out.push_back(line);
  }
  return out;
}

class WorldNavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(REAPER_ASSETS_DIR);
    RegisterAllComponents();
  }
  // Runs even when an ASSERT leaves the test early, so the root never stays on a case's temporary
  // folder.
  void TearDown() override { Resources::SetRoot(REAPER_ASSETS_DIR); }
};

// Every world's committed baked mesh is what its template bakes to now: a
// world changed without baking again fails here.
TEST_F(WorldNavTest, CommittedBakesMatchAFreshBakeOfEveryWorld) {
  const std::vector<std::string> worlds = WorldTemplates();
  // With no templates found, the loop below would pass without checking anything.
  ASSERT_FALSE(worlds.empty());
  for (const std::string& world : worlds) {
    SCOPED_TRACE(world);
    Engine engine;
    Bytes fresh;
    std::string why;
    ASSERT_TRUE(WorldNav::BakeTemplate(engine.GetScene(), world, fresh, why)) << why;
    const fs::path committed = fs::path(REAPER_ASSETS_DIR) / WorldNav::BakedPath(world);
    ASSERT_TRUE(fs::exists(committed)) << committed << " is missing: build the bake-nav target and commit it";
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both byte vectors, and the loop
    // still goes on to the next world.
    EXPECT_TRUE(ReadBytes(committed) == fresh)
        << committed << " is not what " << world
        << " bakes to now: build the bake-nav target (cmake --build --preset release --target bake-nav) and commit it";
  }
}

// A new game takes its world's mesh from the baked file, baking nothing.
TEST_F(WorldNavTest, TheGameStartsOnTheBakedMesh) {
  test::LogCapture log;
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "navigation mesh loaded from Nav/World1.navmesh")) << log.Dump();
  EXPECT_FALSE(log.Contains("baking the ground now")) << log.Dump();
  EXPECT_FALSE(log.Contains("NavMesh: built")) << log.Dump();
  ASSERT_NE(NavMesh::Current(), nullptr);
}

// Without a usable baked file the world is baked at load, with a warning
// naming the file and why, into the mesh the file would have given.
TEST_F(WorldNavTest, MissingDamagedOrStaleBakeIsBakedAtLoad) {
  Engine engine;
  Scene& scene = engine.GetScene();
  auto source = Resources::LoadTemplate("Prefab/World/World1");
  ASSERT_NE(source, nullptr);
  GameObject* world = scene.Instantiate(*source);
  ASSERT_NE(world, nullptr);
  const Bytes good = ReadBytes(fs::path(REAPER_ASSETS_DIR) / "Nav/World1.navmesh");
  NavMesh reference;
  ASSERT_TRUE(reference.Load(scene, WorldNav::Settings(), good).Ok());
  const std::vector<std::string> expected = Answers(reference);

  struct Case {
    const char* what;
    std::function<void(Bytes&)> file;  // what the assets folder holds; cleared: no file
    const char* says;
  };
  // Each `says` is looked for in the warnings. "junk" keeps the first 30 bytes and must be refused
  // for its checksum; the last case flips the lowest bit of byte 9 and must be reported as other
  // ground instead.
  const Case cases[] = {
      {"no file", [](Bytes& f) { f.clear(); }, "there is no baked navigation mesh Nav/World1.navmesh"},
      {"cut", [](Bytes& f) { f.resize(f.size() / 2); }, "the baked navigation mesh Nav/World1.navmesh is not used"},
      {"junk", [](Bytes& f) { std::fill(f.begin() + 30, f.end(), 0xAB); }, "checksum"},
      {"baked from other ground", [](Bytes& f) { f[9] ^= 1; }, "baked from other ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir assets;
    // Each case damages its own copy, so the changes don't add up.
    Bytes file = good;
    c.file(file);
    if (!file.empty()) {
      fs::create_directories(assets / "Nav");
      // The temporary stream closes at the end of this statement, so the whole file is on disk
      // before LoadOrBake looks for it.
      std::ofstream(assets / "Nav/World1.navmesh", std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    // The world was instantiated from the real assets earlier, so its ground stays in the scene
    // although this folder holds at most the mesh.
    Resources::SetRoot(assets.Path());
    test::LogCapture log;
    NavMesh mesh;
    const NavMeshBuildResult result = WorldNav::LoadOrBake(mesh, scene, "World1");
    // A refused file is no failure: the result must be Ok because the bake took its place.
    ASSERT_TRUE(result.Ok()) << result.message;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.says)) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "baking the ground now")) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "navigation mesh baked")) << log.Dump();
    EXPECT_EQ(NavMesh::Current(), &mesh);
    EXPECT_EQ(Answers(mesh), expected);
  }
}

}  // namespace
}  // namespace reaper
