/*
 * Turns a scene's live ground surfaces and obstacles into input for a voxel build, stores the
 * finished tile as a checksummed file, and answers nearest-point, path and ray queries on the
 * mesh. Build, Bake and Load clear the mesh first and then run the same Prepare step, so a key
 * hashed from its output at bake time can be compared with one hashed at load time. Queries first
 * snap a point to a polygon, where reference 0 means none was found, and then hand plain float
 * arrays to the platform's library. A pointer to the current mesh and a generation counter are
 * shared by the whole process.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace reaper {
namespace {
// Non-owning: it holds the address of a mesh that belongs to someone else, so it must not outlive
// that mesh.
NavMesh* g_current = nullptr;
// Compared only for being different, so its value carries no meaning beyond "something changed".
std::uint32_t g_generation = 0;

void ToArray(Vec3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

Vec3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

// %g drops trailing zeros, so 0.1f reads as 0.1 in messages, where std::to_string would give
// 0.100000.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Empty when the settings are usable, else the first one out of its limits.
std::string CheckSettings(const NavMeshBuildSettings& s) {
  auto bad = [](const char* name, float v, const char* limits) {
    return std::string("setting ") + name + " = " + Num(v) + " is outside " + limits;
  };
  // The float tests are written as a negated "in range" so that NaN, which fails each comparison,
  // is reported too; a plain s.cellSize <= 0 would let it through. cellHeight is proved positive
  // before the last check divides by it.
  if (!(s.cellSize > 0.0f) || !std::isfinite(s.cellSize)) return bad("cellSize", s.cellSize, "(0, inf)");
  if (!(s.cellHeight > 0.0f) || !std::isfinite(s.cellHeight)) return bad("cellHeight", s.cellHeight, "(0, inf)");
  if (!(s.agentRadius >= 0.0f)) return bad("agentRadius", s.agentRadius, "[0, inf)");
  if (!(s.agentHeight > 0.0f)) return bad("agentHeight", s.agentHeight, "(0, inf)");
  if (!(s.agentMaxClimb >= 0.0f)) return bad("agentMaxClimb", s.agentMaxClimb, "[0, inf)");
  if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) return bad("agentMaxSlope", s.agentMaxSlope, "[0, 90)");
  if (!(s.minRegionArea >= 0.0f)) return bad("minRegionArea", s.minRegionArea, "[0, inf)");
  if (!(s.mergeRegionArea >= 0.0f)) return bad("mergeRegionArea", s.mergeRegionArea, "[0, inf)");
  if (!(s.maxEdgeLength >= 0.0f)) return bad("maxEdgeLength", s.maxEdgeLength, "[0, inf)");
  if (!(s.maxEdgeError > 0.0f)) return bad("maxEdgeError", s.maxEdgeError, "(0, inf)");
  if (!(s.detailSampleDistance >= 0.0f)) return bad("detailSampleDistance", s.detailSampleDistance, "[0, inf)");
  if (!(s.detailSampleMaxError >= 0.0f)) return bad("detailSampleMaxError", s.detailSampleMaxError, "[0, inf)");
  if (s.maxGridCells < 16 || s.maxGridCells > 4096)
    return bad("maxGridCells", static_cast<float>(s.maxGridCells), "[16, 4096]");
  // Recast keeps span heights in 8 bits of cells above the floor.
  if (s.agentHeight / s.cellHeight > 250.0f) return "setting agentHeight / cellHeight exceeds 250 cells";
  return {};
}

// remove_if keeps the survivors in the order the scene walk found them. That order decides the
// order of vertices and carves and therefore the input key, so the same objects visited in another
// order count as other input.
template <class T>
void CollectLive(Scene& scene, std::vector<T*>& out) {
  for (const auto& root : scene.Roots()) root->template GetComponentsInChildren<T>(out, false);
  out.erase(std::remove_if(out.begin(), out.end(), [](T* c) { return !c->Enabled(); }), out.end());
}

// --- the baked file

// FNV-1a over bytes, as 64 bits (the input's key) and folded to 32 (the checksum).
class Fnv {
 public:
  // Calls chain: each continues from the hash left by the one before, so both the order and the
  // values of the fed data matter.
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
  }
  // Feeds eight bytes, lowest first, by shifting rather than copying memory, so the hash does not
  // depend on the byte order of the machine or the width of the caller's integer.
  void Int(std::int64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(v) >> (8 * i));
    Bytes(b, 8);
  }
  // By bit pattern: the bake sees exactly these floats.
  void Float(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Int(bits);
  }
  // The count goes in first so that neighbouring arrays cannot blend: {1} then {2, 3} hashes
  // differently from {1, 2} then {3}.
  void Floats(const float* v, std::size_t n) {
    Int(static_cast<std::int64_t>(n));
    for (std::size_t i = 0; i < n; ++i) Float(v[i]);
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Everything the voxel pipeline and Detour's tile are made from: two bakes
// with the same key make the same tile.
std::uint64_t InputKey(const NavBuildInput& in, const NavMeshBuildSettings& s) {
  // The sequence of calls below is part of the file format: adding, dropping or reordering a field
  // changes each key and makes files baked earlier Stale.
  Fnv h;
  h.Floats(in.verts.data(), in.verts.size());
  h.Int(static_cast<std::int64_t>(in.tris.size()));
  for (int t : in.tris) h.Int(t);
  h.Int(static_cast<std::int64_t>(in.carves.size()));
  for (const NavCarve& c : in.carves) {
    h.Int(c.cylinder ? 1 : 0);
    h.Floats(c.position, 3);
    h.Float(c.radius);
    h.Floats(c.polygon.data(), c.polygon.size());
    h.Float(c.bottom);
    h.Float(c.top);
  }
  h.Floats(in.bmin, 3);
  h.Floats(in.bmax, 3);
  // The cell size used here is the one after coarsening. cellSize, cellHeight, maxGridCells and
  // the region areas are not hashed themselves but act through these derived values, so raising
  // maxGridCells for ground that already fits leaves the key alone.
  h.Float(in.cs);
  h.Float(in.ch);
  for (int v :
       {in.width, in.height, in.walkableHeight, in.walkableClimb, in.walkableRadius, in.minRegion, in.mergeRegion})
    h.Int(v);
  for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.maxEdgeLength, s.maxEdgeError,
                  s.detailSampleDistance, s.detailSampleMaxError})
    h.Float(v);
  return h.Value();
}

std::uint32_t Checksum(std::span<const unsigned char> bytes) {
  Fnv h;
  h.Bytes(bytes.data(), bytes.size());
  const std::uint64_t v = h.Value();
  // Folds the upper half onto the lower so that all 64 bits count: 0x0000000100000002 gives 1 ^ 2
  // = 3.
  return static_cast<std::uint32_t>(v ^ (v >> 32));
}

// Writes the lowest byte first whatever the machine: 0x0102 in 4 bytes becomes 02 01 00 00. GetLe
// is its inverse and must be given the same width.
void PutLe(std::vector<unsigned char>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
std::uint64_t GetLe(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

// Layout by byte offset: magic at 0, version at 4, key at 8, tile size at 16, checksum at 20, tile
// from 24. ReadFile uses the same offsets as literals, so the two functions and kHeaderSize must
// change together.
std::vector<unsigned char> WriteFile(std::uint64_t key, const std::vector<unsigned char>& tile) {
  std::vector<unsigned char> out(std::begin(NavMeshFileFormat::kMagic), std::end(NavMeshFileFormat::kMagic));
  PutLe(out, NavMeshFileFormat::kVersion, 4);
  PutLe(out, key, 8);
  PutLe(out, tile.size(), 4);
  PutLe(out, Checksum(tile), 4);
  out.insert(out.end(), tile.begin(), tile.end());
  return out;
}

// Empty when `file` is a whole baked file of this format; `key` and `tile` then hold its parts.
std::string ReadFile(std::span<const unsigned char> file, std::uint64_t& key, std::span<const unsigned char>& tile) {
  constexpr std::size_t kHeader = NavMeshFileFormat::kHeaderSize;
  // Comes first because the fixed-offset reads below need a whole header, and because file.size()
  // - kHeader would wrap around for a shorter file.
  if (file.size() < kHeader)
    return "it is " + std::to_string(file.size()) + " bytes, shorter than its " + std::to_string(kHeader) +
           "-byte header";
  if (std::memcmp(file.data(), NavMeshFileFormat::kMagic, sizeof NavMeshFileFormat::kMagic) != 0)
    return "it does not start as a baked navigation mesh";
  if (const std::uint64_t version = GetLe(file.data() + 4, 4); version != NavMeshFileFormat::kVersion)
    return "it is of format " + std::to_string(version) + ", not " + std::to_string(NavMeshFileFormat::kVersion);
  key = GetLe(file.data() + 8, 8);
  const std::uint64_t size = GetLe(file.data() + 16, 4);
  // An exact match is required, so trailing bytes are refused as well as missing ones: a file of
  // 1000 bytes must announce 976.
  if (size != file.size() - kHeader)
    return "its header announces " + std::to_string(size) + " bytes of mesh and " +
           std::to_string(file.size() - kHeader) + " follow";
  // A view into `file`, not a copy, so the file's bytes must stay alive as long as `tile` is used.
  // `key` and `tile` are already set when the checksum test fails, so they mean something only if
  // the returned string is empty.
  tile = file.subspan(kHeader);
  if (GetLe(file.data() + 20, 4) != Checksum(tile)) return "its checksum does not match its bytes";
  return {};
}

// Copies the value out instead of casting the pointer, because the tile starts at an arbitrary
// place in a byte buffer and may not be aligned for T. It checks no bounds; the caller must have
// proved that offset and index lie inside.
template <class T>
T At(std::span<const unsigned char> bytes, std::size_t offset, std::size_t index) {
  T value;
  std::memcpy(&value, bytes.data() + offset + index * sizeof(T), sizeof(T));
  return value;
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
constexpr std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Empty when Detour can read `tile` without reading past it: the counts add
// up to its size, as Detour lays the parts out, and every index stays inside
// the part it points into.
std::string CheckTile(std::span<const unsigned char> tile) {
  if (tile.size() < sizeof(dtMeshHeader)) return "its mesh is shorter than Detour's tile header";
  const auto h = At<dtMeshHeader>(tile, 0, 0);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
    return "its mesh is not a Detour tile of version " + std::to_string(DT_NAVMESH_VERSION);
  // Capping each count at 1048576 keeps the byte offsets computed below, about a hundred megabytes
  // at the very most, far from overflowing even a 32-bit size_t.
  constexpr int kMaxCount = 1 << 20;
  for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                    h.bvNodeCount, h.offMeshConCount})
    if (count < 0 || count > kMaxCount) return "its mesh has a count out of range";
  // The polygon loop below reads detail mesh i together with polygon i, which needs the two counts
  // to be equal.
  if (h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount || h.polyCount == 0)
    return "its mesh is not a single walkable tile";
  const auto n = [](int count) { return static_cast<std::size_t>(count); };
  const std::size_t verts = Align4(sizeof(dtMeshHeader));
  const std::size_t polys = verts + Align4(sizeof(float) * 3 * n(h.vertCount));
  const std::size_t links = polys + Align4(sizeof(dtPoly) * n(h.polyCount));
  const std::size_t details = links + Align4(sizeof(dtLink) * n(h.maxLinkCount));
  const std::size_t detailVerts = details + Align4(sizeof(dtPolyDetail) * n(h.detailMeshCount));
  const std::size_t detailTris = detailVerts + Align4(sizeof(float) * 3 * n(h.detailVertCount));
  const std::size_t bvNodes = detailTris + Align4(4 * n(h.detailTriCount));
  const std::size_t end = bvNodes + Align4(sizeof(dtBVNode) * n(h.bvNodeCount));
  // Once the computed end equals the real size, each record whose index is below its count lies
  // inside the tile. The At calls in the loops below depend on this.
  if (end != tile.size())
    return "its mesh's counts make " + std::to_string(end) + " bytes, and it has " + std::to_string(tile.size());
  for (int i = 0; i < h.polyCount; ++i) {
    const auto poly = At<dtPoly>(tile, polys, n(i));
    // vertCount bounds the loop over the fixed-size verts and neis arrays of dtPoly, so it has to
    // be checked before that loop runs.
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return "a polygon of its mesh is malformed";
    for (int k = 0; k < poly.vertCount; ++k) {
      const unsigned nei = poly.neis[k];
      // Detour stores a neighbour as its index plus one, with 0 for a border edge, so nei may
      // equal polyCount: among 10 polygons, 10 names polygon 9. With DT_EXT_LINK set the value
      // describes a tile border instead and is no polygon index.
      if (poly.verts[k] >= h.vertCount || ((nei & DT_EXT_LINK) == 0 && nei > n(h.polyCount)))
        return "a polygon of its mesh points outside it";
    }
    const auto detail = At<dtPolyDetail>(tile, details, n(i));
    if (std::size_t{detail.vertBase} + detail.vertCount > n(h.detailVertCount) ||
        std::size_t{detail.triBase} + detail.triCount > n(h.detailTriCount))
      return "a detail mesh of its mesh points outside it";
    // A detail triangle takes 4 bytes: three vertex indices and a flags byte, which is not checked
    // as an index. Indices count the polygon's own vertices first and its detail vertices after
    // them, so 4 polygon vertices and 2 detail vertices allow 0 to 5.
    for (unsigned t = 0; t < detail.triCount; ++t)
      for (int k = 0; k < 3; ++k)
        if (At<unsigned char>(tile, detailTris, 4 * (detail.triBase + t) + static_cast<unsigned>(k)) >=
            poly.vertCount + detail.vertCount)
          return "a detail triangle of its mesh points outside it";
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    // A leaf holds a polygon index; a negative value says how many nodes to skip forward when the
    // box is missed. The skip may land exactly on the end: among 15 nodes, node 10 may skip at
    // most 5. Widening to long long lets the lowest int be negated without overflow.
    const int index = At<dtBVNode>(tile, bvNodes, n(i)).i;
    if (index >= h.polyCount || (index < 0 && -static_cast<long long>(index) > h.bvNodeCount - i))
      return "a bounding volume of its mesh points outside it";
  }
  return {};
}
}  // namespace

// Shared by the two platform files: how they look up the current mesh.
NavMesh*& NavMesh::CurrentSlot() { return g_current; }
std::uint32_t& NavMesh::GenerationCounter() { return g_generation; }

float NavMeshPath::Length() const {
  float length = 0.0f;
  // Starting at 1 makes a path with no corner or a single one measure 0. Corners (0,0,0), (3,0,0),
  // (3,0,4) give 3 + 4 = 7.
  for (std::size_t i = 1; i < corners.size(); ++i) length += Vec3::Distance(corners[i - 1], corners[i]);
  return length;
}

NavMesh* NavMesh::Current() { return g_current; }

std::uint32_t NavMesh::Generation() { return g_generation; }

// The failure exit of Build and Bake: it empties the mesh and logs before returning. Load has its
// own exit, since a refused file is reported to the caller without a log entry.
NavMeshBuildResult NavMesh::Fail(NavMeshBuildStatus status, std::string message) {
  Clear();
  Log::Error("NavMesh: build failed: " + message);
  return {status, std::move(message), 0};
}

// Reduces the scene to plain numbers without touching the library. Bake and Load both hash what it
// yields, so equal scenes and settings must give bit-identical output; a change to the arithmetic
// or its order here can make existing files Stale. Settings are checked first because cell sizes
// are divisors further down.
NavMeshBuildResult NavMesh::Prepare(Scene& scene, const NavMeshBuildSettings& settings, NavBuildInput& in) {
  in = {};
  if (std::string bad = CheckSettings(settings); !bad.empty()) return {NavMeshBuildStatus::BadSettings, bad, 0};

  // Ground: two triangles per surface, wound so that their normal points up.
  std::vector<NavMeshSurface*> surfaces;
  CollectLive(scene, surfaces);
  std::vector<float>& verts = in.verts;
  std::vector<int>& tris = in.tris;
  for (NavMeshSurface* surface : surfaces) {
    const Vec3 size = surface->Size();
    if (size.x <= 0.0f || size.z <= 0.0f) {
      Log::Warning("NavMesh: the NavMeshSurface on " + surface->GetGameObject().Name() +
                   " has no area (size x or z is 0) and is left out");
      continue;
    }
    std::array<Vec3, 4> c = surface->WorldCorners();
    // Swapping the corners next to c[0] reverses the winding while the diagonal c[0]-c[2] stays,
    // so the two triangles below still cover the same quad.
    if (Vec3::Cross(c[1] - c[0], c[2] - c[0]).y < 0.0f) std::swap(c[1], c[3]);
    // Index of this surface's first vertex. With two surfaces stored, verts holds 24 floats, so
    // base is 8 and the triangles are 8, 9, 10 and 8, 10, 11.
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& v : c) verts.insert(verts.end(), {v.x, v.y, v.z});
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Also reached when each surface found was left out for having no area. Past this point there is
  // at least one vertex, which the bounds code relies on when it reads the first one.
  if (tris.empty())
    return {NavMeshBuildStatus::NoGround,
            "no active NavMeshSurface with an area in the scene; add one for the walkable ground", 0};
  const int nverts = static_cast<int>(verts.size() / 3);

  float* bmin = in.bmin;
  float* bmax = in.bmax;
  // The ground's bounds, as the voxel grid is laid over them.
  for (int k = 0; k < 3; ++k) bmin[k] = bmax[k] = verts[static_cast<std::size_t>(k)];
  for (int v = 1; v < nverts; ++v) {
    for (int k = 0; k < 3; ++k) {
      const float x = verts[static_cast<std::size_t>(3 * v + k)];
      bmin[k] = std::min(bmin[k], x);
      bmax[k] = std::max(bmax[k], x);
    }
  }
  // Spans round their tops up to whole cells; starting the grid just under one
  // cell below the lowest ground keeps flat ground at its own height.
  bmin[1] -= settings.cellHeight * 0.999f;
  // Extends the grid upwards so that it also covers the body of an agent standing on the highest
  // ground.
  bmax[1] += settings.agentHeight;

  float cs = settings.cellSize;
  const float ch = settings.cellHeight;
  const float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
  if (extent / cs > static_cast<float>(settings.maxGridCells)) {
    // The extra 0.1 % keeps the rounded cell count within the limit. Ground 300 units wide at
    // cells of 0.1 would need 3000; with a limit of 2048 the cell becomes about 0.1466 and the
    // grid 2046 cells wide.
    cs = extent / static_cast<float>(settings.maxGridCells) * 1.001f;
    Log::Warning("NavMesh: the ground spans " + Num(extent) + " units, more than " +
                 std::to_string(settings.maxGridCells) + " cells of " + Num(settings.cellSize) + "; cells of " +
                 Num(cs) + " are used instead");
  }
  // Whole cells across, rounded as Recast rounds them.
  in.width = std::max(static_cast<int>((bmax[0] - bmin[0]) / cs + 0.5f), 1);
  // Rounds to the nearest whole cell, but at least one, so a very narrow strip of ground still
  // gets a grid.
  in.height = std::max(static_cast<int>((bmax[2] - bmin[2]) / cs + 0.5f), 1);
  in.cs = cs;
  in.ch = ch;
  // Each conversion to cells leans to the cautious side: headroom rounds up and climb rounds down.
  // The defaults give 2.0 / 0.02 = 100 cells of height and 0.4 / 0.02 = 20 of climb.
  in.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  in.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
  // The small subtraction absorbs float noise: without it, a quotient a hair above 5, as from a
  // radius of 0.5 and cells of 0.1, would be rounded up to 6 and shrink the mesh by one more cell.
  in.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs - 1e-4f));
  // Areas are turned into numbers of cells, so they are divided by the area of one cell, using the
  // possibly coarsened size.
  in.minRegion = static_cast<int>(settings.minRegionArea / (cs * cs));
  in.mergeRegion = static_cast<int>(settings.mergeRegionArea / (cs * cs));
  // Each surface that was kept added six indices, so this leaves out the ones skipped above.
  // obstacleCount, in contrast, counts all live obstacles, including those too degenerate to
  // carve.
  in.surfaceCount = static_cast<int>(tris.size() / 6);

  // Obstacles are cleared before erosion, so the agent radius keeps agents
  // off them as it keeps them off the ground's edge. A volume hanging above
  // the ground still blocks when an agent standing there would touch it.
  std::vector<NavMeshObstacle*> obstacles;
  CollectLive(scene, obstacles);
  in.obstacleCount = static_cast<int>(obstacles.size());
  std::vector<Vec3> footprint;
  for (NavMeshObstacle* obstacle : obstacles) {
    NavCarve carve;
    if (obstacle->GetShape() == NavMeshObstacle::Shape::Cylinder) {
      Vec3 base;
      float radius = 0.0f, h = 0.0f;
      obstacle->WorldCylinder(base, radius, h);
      if (radius <= 0.0f) continue;
      // With an agent 2 high, a cylinder whose base is at y = 3 and whose height is 1 blocks
      // ground from y = 1 to y = 4. Lowering the base is why the height below grows by the same
      // amount.
      base.y -= settings.agentHeight;
      carve.cylinder = true;
      ToArray(base, carve.position);
      carve.radius = radius;
      carve.top = h + settings.agentHeight;  // the cylinder's height from its lowered base
    } else {
      float bottom = 0.0f, top = 0.0f;
      obstacle->WorldFootprint(footprint, bottom, top);
      if (footprint.size() < 3) continue;
      for (const Vec3& p : footprint) carve.polygon.insert(carve.polygon.end(), {p.x, p.y, p.z});
      // Here bottom and top are separate heights rather than a base and a length, so only the
      // bottom moves down and the top stays.
      carve.bottom = bottom - settings.agentHeight;
      carve.top = top;
    }
    in.carves.push_back(std::move(carve));
  }
  return {};
}

// Clearing before anything can fail means bad settings also leave no old mesh behind. settings_ is
// kept because later queries size their search box from it.
NavMeshBuildResult NavMesh::Build(Scene& scene, const NavMeshBuildSettings& settings) {
  Clear();
  settings_ = settings;
  NavBuildInput in;
  if (NavMeshBuildResult prepared = Prepare(scene, settings, in); !prepared.Ok())
    return Fail(prepared.status, std::move(prepared.message));
  return BuildWithLibrary(in);
}

NavMeshBuildResult NavMesh::Bake(Scene& scene, const NavMeshBuildSettings& settings, std::vector<unsigned char>& file) {
  // Emptied up front and filled only at the very end, so a failed bake leaves `file` empty.
  file.clear();
  Clear();
  settings_ = settings;
  NavBuildInput in;
  if (NavMeshBuildResult prepared = Prepare(scene, settings, in); !prepared.Ok())
    return Fail(prepared.status, std::move(prepared.message));
  std::vector<unsigned char> tile;
  NavMeshBuildResult result = BuildWithLibrary(in, &tile);
  if (!result.Ok()) return result;
  // The build itself worked, but without tile bytes there is nothing to store, so the mesh just
  // made is dropped again through Fail.
  if (tile.empty())
    return Fail(NavMeshBuildStatus::RecastFailed, "this platform's library does not hand out the tile it built");
  file = WriteFile(InputKey(in, settings), tile);
  return result;
}

// Checks run from the bytes outwards: header and checksum, then the tile's inner indices, then the
// key against the scene, and only then does Detour get the data. A damaged file is therefore
// reported as Damaged even when the scene has changed too.
NavMeshBuildResult NavMesh::Load(Scene& scene, const NavMeshBuildSettings& settings,
                                 std::span<const unsigned char> file) {
  Clear();
  settings_ = settings;
  auto refuse = [this](NavMeshBuildStatus status, std::string why) {
    Clear();
    return NavMeshBuildResult{status, std::move(why), 0};
  };
  std::uint64_t key = 0;
  std::span<const unsigned char> tile;
  if (std::string bad = ReadFile(file, key, tile); !bad.empty()) return refuse(NavMeshBuildStatus::Damaged, bad);
  if (std::string bad = CheckTile(tile); !bad.empty()) return refuse(NavMeshBuildStatus::Damaged, bad);
  NavBuildInput in;
  if (NavMeshBuildResult prepared = Prepare(scene, settings, in); !prepared.Ok())
    return refuse(prepared.status, std::move(prepared.message));
  // Equality is exact, down to the last bit of each float, so moving an obstacle by the smallest
  // amount is enough to make the file Stale.
  if (key != InputKey(in, settings))
    return refuse(NavMeshBuildStatus::Stale,
                  "it was baked from other ground, obstacles or settings than the scene now holds");
  std::string why;
  if (!LoadWithLibrary(tile, why)) return refuse(NavMeshBuildStatus::RecastFailed, "Detour refused it: " + why);
  // Copied because the tile may be unaligned; CheckTile has already shown that it is at least this
  // long.
  dtMeshHeader header;
  std::memcpy(&header, tile.data(), sizeof header);
  boundsMin_ = FromArray(header.bmin);
  boundsMax_ = FromArray(header.bmax);
  // The mesh is installed before the counter moves, so whoever notices a new generation finds the
  // new mesh in place.
  CurrentSlot() = this;
  ++GenerationCounter();
  NavMeshBuildResult result;
  result.polygonCount = header.polyCount;
  result.message = std::to_string(header.polyCount) + " polygons from " + std::to_string(in.surfaceCount) +
                   " surfaces and " + std::to_string(in.obstacleCount) + " obstacles";
  Log::Info("NavMesh: loaded the baked " + result.message);
  return result;
}

Vec3 NavMesh::NearHalfExtents() const {
  // The floor of 2 keeps the box useful for thin agents: a radius of 0.5 or less gives 2 units
  // each way, and 0.75 gives 3.
  const float across = std::max(2.0f, 4.0f * settings_.agentRadius);
  return {across, settings_.agentHeight, across};
}

// On failure it returns 0 and leaves `nearest` as it was, so callers must test the reference
// before using the point.
dtPolyRef NavMesh::FindNearest(Vec3 p, Vec3 halfExtents, Vec3& nearest) const {
  if (!IsBuilt()) return 0;
  // Detour walks every tile cell the box covers: a non-finite box has no
  // answer, and must not reach its int tile maths.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(halfExtents.x) ||
      !std::isfinite(halfExtents.y) || !std::isfinite(halfExtents.z))
    return 0;
  float center[3], half[3], out[3];
  ToArray(p, center);
  ToArray(halfExtents, half);
  const dtPolyRef ref = NearestPoly(center, half, out);
  if (ref == 0) return 0;
  nearest = FromArray(out);
  return ref;
}

dtPolyRef NavMesh::FindNearestAnywhere(Vec3 p, Vec3& nearest) const {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return 0;
  // The small box is tried first because it visits few tiles; the wide search below runs only when
  // nothing lies near.
  if (dtPolyRef ref = FindNearest(p, NearHalfExtents(), nearest)) return ref;
  // A point far away is pulled in to one mesh span beyond the bounds: the
  // side it lies on still decides the answer, and the search box stays a few
  // tiles wide (a box 1e30 wide walks billions of tile cells, and overflows).
  const Vec3 size = boundsMax_ - boundsMin_;
  const float span = std::max({size.x, size.y, size.z}) + 1.0f;
  p = {std::clamp(p.x, boundsMin_.x - span, boundsMax_.x + span),
       std::clamp(p.y, boundsMin_.y - span, boundsMax_.y + span),
       std::clamp(p.z, boundsMin_.z - span, boundsMax_.z + span)};
  // A box around `p` reaching past the far side of the mesh holds every polygon.
  auto reach = [](float v, float lo, float hi) { return std::max(std::abs(v - lo), std::abs(v - hi)) + 1.0f; };
  // With mesh bounds 0 to 10 in x as the longest side, the span is 11 and a point at x = 1000 is
  // pulled in to 21. Its reach is 21 + 1 = 22, so the box starts at -1 and takes in the whole
  // mesh.
  const Vec3 half{reach(p.x, boundsMin_.x, boundsMax_.x), reach(p.y, boundsMin_.y, boundsMax_.y),
                  reach(p.z, boundsMin_.z, boundsMax_.z)};
  return FindNearest(p, half, nearest);
}

bool NavMesh::OverPolygon(dtPolyRef ref, Vec3 p, Vec3& onSurface) const {
  if (!IsBuilt() || ref == 0 || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  float pos[3], closest[3];
  ToArray(p, pos);
  bool over = false;
  // A point beside the polygon also has a closest point, on its edge; the `over` flag rejects that
  // case, and onSurface then stays untouched.
  if (!ClosestOnPoly(ref, pos, closest, over) || !over) return false;
  onSurface = FromArray(closest);
  return true;
}

bool NavMesh::SamplePosition(Vec3 source, float maxDistance, NavMeshHit& hit) const {
  hit = {};
  // The negated test turns away NaN as well as negative distances. An infinite distance passes
  // here but is refused by FindNearest.
  if (!IsBuilt() || !(maxDistance >= 0.0f)) return false;
  Vec3 nearest;
  if (!FindNearest(source, {maxDistance, maxDistance, maxDistance}, nearest)) return false;
  const float d = Vec3::Distance(source, nearest);
  // The search box is a cube, so its corners reach further than maxDistance: with a limit of 1, a
  // point offset by 0.9 in both x and z is inside the box but about 1.27 away.
  if (d > maxDistance) return false;
  hit = {nearest, d, true};
  return true;
}

bool NavMesh::ClosestPoint(Vec3 source, NavMeshHit& hit) const {
  hit = {};
  Vec3 nearest;
  if (!FindNearestAnywhere(source, nearest)) return false;
  // The distance is measured from the caller's own point, even when the search used one pulled in
  // towards the mesh.
  hit = {nearest, Vec3::Distance(source, nearest), true};
  return true;
}

NavPathStatus NavMesh::CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const {
  path.corners.clear();
  // Set before any work so that each early return below reports Invalid with no corners.
  path.status = NavPathStatus::Invalid;
  Vec3 start, end;
  const dtPolyRef startRef = FindNearest(from, NearHalfExtents(), start);
  const dtPolyRef endRef = startRef ? FindNearestAnywhere(to, end) : 0;
  if (!endRef) return path.status;
  dtPolyRef polys[kMaxPathPolygons];
  bool reachesEnd = false, truncated = false;
  const int count = FindCorridor(startRef, start, endRef, end, polys, reachesEnd, truncated);
  if (count == 0) return path.status;
  // Converted only after FindCorridor, which may have moved `end` onto the last polygon it could
  // reach.
  float s[3], e[3];
  ToArray(start, s);
  ToArray(end, e);
  float straight[NavMeshPath::kMaxCorners * 3];
  int corners = 0;
  const dtStatus status =
      StraightPath(s, e, polys, count, straight, nullptr, nullptr, corners, NavMeshPath::kMaxCorners);
  if (dtStatusFailed(status) || corners == 0) return path.status;
  for (int i = 0; i < corners; ++i) path.corners.push_back(FromArray(straight + 3 * i));
  // The call can succeed and still have run out of room for corners. The corners it did write are
  // kept, but the path is reported as Partial because it stops before the end.
  const bool cut = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  path.status = reachesEnd && !cut ? NavPathStatus::Complete : NavPathStatus::Partial;
  return path.status;
}

bool NavMesh::Raycast(Vec3 from, Vec3 to, NavMeshHit& hit) const {
  hit = {};
  Vec3 start;
  const dtPolyRef startRef = FindNearest(from, NearHalfExtents(), start);
  if (!startRef) return false;
  float s[3], e[3];
  ToArray(start, s);
  ToArray(to, e);
  float t = FLT_MAX;
  if (!RaycastPolys(startRef, s, e, t)) return false;
  // A t above 1 means no edge was met before the target. `hit` then carries the target and its
  // distance while hit.hit stays false; when `from` is off the mesh, `hit` keeps its defaults
  // instead.
  if (t > 1.0f) {
    hit.position = to;
    hit.distance = Vec3::Distance(start, to);
    return false;
  }
  // t is a fraction of the way from the snapped start, not from the caller's `from`: over 10
  // units, t = 0.4 puts the hit 4 units from the start.
  hit.position = Vec3::Lerp(start, to, t);
  hit.distance = Vec3::Distance(start, hit.position);
  hit.hit = true;
  return true;
}

}  // namespace reaper
