#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/nav/NavTestWorld.h"

namespace reaper {
namespace {

using Bytes = std::vector<unsigned char>;
constexpr std::size_t kHeader = NavMeshFileFormat::kHeaderSize;

// The file's checksum of its tile bytes (FNV-1a, 64 bits folded to 32): a
// fault planted inside the tile with the checksum made good again must still
// be caught by the tile's own checks.
std::uint32_t Checksum(const Bytes& file) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = kHeader; i < file.size(); ++i) h = (h ^ file[i]) * 1099511628211ull;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}
void Reseal(Bytes& file) {
  const std::uint32_t sum = Checksum(file);
  for (int i = 0; i < 4; ++i) file[20 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(sum >> (8 * i));
}
dtMeshHeader TileHeader(const Bytes& file) {
  dtMeshHeader h;
  std::memcpy(&h, file.data() + kHeader, sizeof h);
  return h;
}
void SetTileHeader(Bytes& file, const dtMeshHeader& h) { std::memcpy(file.data() + kHeader, &h, sizeof h); }

// What a mesh answers, one line a query: paths round the wall, a raycast
// into it, the nearest points, so that two meshes can be held side by side.
std::vector<std::string> Answers(const NavMesh& mesh) {
  std::vector<std::string> out;
  auto text = [](Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.6f %.6f %.6f", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return std::string(buf);
  };
  NavMeshPath path;
  for (auto [from, to] : {std::pair{Vec3{-5, 0, 0}, Vec3{5, 0, 0}}, std::pair{Vec3{-8, 0, 8}, Vec3{8, 0, -8}},
                          std::pair{Vec3{-5, 0, 0}, Vec3{40, 0, 3}}}) {
    mesh.CalculatePath(from, to, path);
    std::string line = "path " + std::to_string(static_cast<int>(path.status));
    for (const Vec3& c : path.corners) line += " | " + text(c);
    out.push_back(line);
  }
  NavMeshHit hit;
  out.push_back("raycast " + std::to_string(mesh.Raycast({-5, 0, 0}, {5, 0, 0}, hit)) + " " + text(hit.position));
  out.push_back("closest " + std::to_string(mesh.ClosestPoint({30, 0, 0}, hit)) + " " + text(hit.position));
  out.push_back("bounds " + text(mesh.BoundsMin()) + " " + text(mesh.BoundsMax()));
  return out;
}

class NavMeshBakeTest : public test::NavWorld {
 protected:
  Bytes Baked() {
    NavMesh baker;
    Bytes file;
    EXPECT_TRUE(baker.Bake(engine.GetScene(), {}, file).Ok());
    return file;
  }
};

// A baked file loads into the mesh the bake made: every answer the same to
// the bit, the mesh current, and baking again gives the same bytes.
TEST_F(NavMeshBakeTest, LoadedBakeAnswersAsTheBuiltMesh) {
  const Bytes file = Baked();
  ASSERT_GT(file.size(), kHeader);
  EXPECT_EQ(Baked(), file) << "a bake of the same scene gives the same bytes";
  const std::vector<std::string> built = Answers(mesh);

  NavMesh loaded;
  const std::uint32_t before = NavMesh::Generation();
  const NavMeshBuildResult result = loaded.Load(engine.GetScene(), {}, file);
  ASSERT_TRUE(result.Ok()) << result.message;
  EXPECT_GT(result.polygonCount, 0);
  EXPECT_EQ(NavMesh::Current(), &loaded);
  EXPECT_NE(NavMesh::Generation(), before) << "agents must notice the new mesh";
  EXPECT_EQ(Answers(loaded), built);
}

// A file baked from other ground, obstacles or settings is refused as stale;
// each case changes one thing the bake reads.
TEST_F(NavMeshBakeTest, BakeOfOtherGroundOrSettingsIsStale) {
  const Bytes file = Baked();
  struct Case {
    const char* what;
    std::function<void(NavMeshBuildSettings&)> change;
  };
  const Case cases[] = {
      {"the wall moved",
       [&](NavMeshBuildSettings&) {
         wall->GetTransform().SetPosition({0.5f, 1.0f, 0.0f});
       }},
      {"the wall is gone", [&](NavMeshBuildSettings&) { wallObstacle->SetEnabled(false); }},
      {"a smaller agent", [](NavMeshBuildSettings& s) { s.agentRadius = 0.4f; }},
      {"finer cells", [](NavMeshBuildSettings& s) { s.cellSize = 0.05f; }},
      {"a longer edge limit", [](NavMeshBuildSettings& s) { s.maxEdgeLength = 20.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 wallAt = wall->GetTransform().Position();
    NavMeshBuildSettings settings;
    c.change(settings);
    NavMesh loaded;
    const NavMeshBuildResult result = loaded.Load(engine.GetScene(), settings, file);
    EXPECT_EQ(result.status, NavMeshBuildStatus::Stale) << result.message;
    EXPECT_FALSE(loaded.IsBuilt());
    EXPECT_NE(NavMesh::Current(), &loaded);
    wall->GetTransform().SetPosition(wallAt);
    wallObstacle->SetEnabled(true);
  }
  NavMesh again;
  EXPECT_TRUE(again.Load(engine.GetScene(), {}, file).Ok()) << "the scene put back loads it again";
}

// A damaged file is refused with what is wrong and never reaches Detour:
// cut, grown, junk, another format, and faults inside the tile with the
// checksum made good again (the tile's own checks must hold them).
TEST_F(NavMeshBakeTest, DamagedFilesAreRefused) {
  const Bytes good = Baked();
  const dtMeshHeader h = TileHeader(good);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* says;
  };
  const Case cases[] = {
      {"empty", [](Bytes& f) { f.clear(); }, "shorter than its"},
      {"cut in the header", [](Bytes& f) { f.resize(10); }, "shorter than its"},
      {"cut in the tile", [](Bytes& f) { f.resize(f.size() - 7); }, "announces"},
      {"grown", [](Bytes& f) { f.push_back(0); }, "announces"},
      {"not a baked mesh", [](Bytes& f) { f[0] = 'X'; }, "does not start"},
      {"a later format", [](Bytes& f) { f[4] = 2; }, "format 2"},
      {"a byte of the tile flipped", [](Bytes& f) { f[f.size() / 2] ^= 0x10; }, "checksum"},
      {"a tile of another Detour version",
       [&](Bytes& f) {
         dtMeshHeader t = h;
         t.version = DT_NAVMESH_VERSION + 1;
         SetTileHeader(f, t);
         Reseal(f);
       },
       "not a Detour tile"},
      {"counts that do not add up",
       [&](Bytes& f) {
         dtMeshHeader t = h;
         t.vertCount += 1;
         SetTileHeader(f, t);
         Reseal(f);
       },
       "counts make"},
      {"a negative count",
       [&](Bytes& f) {
         dtMeshHeader t = h;
         t.maxLinkCount = -4;
         SetTileHeader(f, t);
         Reseal(f);
       },
       "out of range"},
      {"a polygon corner past the vertices",
       [&](Bytes& f) {
         // The first polygon starts right after the header and the vertices.
         const std::size_t poly = kHeader + ((sizeof(dtMeshHeader) + 3) & ~std::size_t{3}) +
                                  ((12 * static_cast<std::size_t>(h.vertCount) + 3) & ~std::size_t{3});
         dtPoly p;
         std::memcpy(&p, f.data() + poly, sizeof p);
         p.verts[1] = static_cast<unsigned short>(h.vertCount + 5);
         std::memcpy(f.data() + poly, &p, sizeof p);
         Reseal(f);
       },
       "points outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = good;
    c.damage(file);
    NavMesh loaded;
    const NavMeshBuildResult result = loaded.Load(engine.GetScene(), {}, file);
    EXPECT_EQ(result.status, NavMeshBuildStatus::Damaged);
    EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
    EXPECT_FALSE(loaded.IsBuilt());
    EXPECT_NE(NavMesh::Current(), &loaded);
  }
}

}  // namespace
}  // namespace reaper
