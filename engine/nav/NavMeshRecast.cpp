#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMesh.h"

// The navigation mesh on Debian's Recast/Detour, linked in natively.
namespace reaper {
namespace {
// Polygons of walkable ground carry this flag; the default filter lets them through.
constexpr unsigned short kWalkableFlag = 1;
// Up to this many polygon vertices (Detour's limit is 6).
constexpr int kVertsPerPoly = 6;

// Recast's own messages go to the log, so a failed step says why.
class BuildContext final : public rcContext {
 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    const std::string text = "NavMesh: Recast: " + std::string(msg, static_cast<std::size_t>(std::max(0, len)));
    if (category == RC_LOG_ERROR)
      Log::Error(text);
    else if (category == RC_LOG_WARNING)
      Log::Warning(text);
  }
};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

Vec3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
}  // namespace

// A polygon's outline seen from above, for the inside tests the agents make
// every frame: Detour's own test (dtPointInPolygon) over the vertices kept
// here, without looking the polygon up by its reference and copying them.
struct PolyOutline {
  float xz[DT_VERTS_PER_POLYGON * 2];
  int count = 0;
  // The height of a polygon whose outline and detail vertices all share one
  // height, NaN for any other. Detour's height over such a polygon is exactly
  // that height, whichever detail triangle holds the point.
  float flatHeight = 0.0f;
  float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  // World units, far above the rounding of a crossing's x at these sizes.
  float margin = 0.0f;
};

struct NavMesh::Library {
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  dtQueryFilter filter;
  // By polygon index, for the one tile the mesh is built as.
  std::vector<PolyOutline> outlines;
  dtPolyRef refBase = 0;  // the reference of the tile's first polygon

  // The outline of polygon `ref` of the tile, or null for a stale reference
  // or one of another tile: those differ from the base in bits above every
  // polygon index, so one subtraction tells.
  const PolyOutline* Outline(dtPolyRef ref) const {
    const dtPolyRef index = ref - refBase;
    return ref >= refBase && index < outlines.size() ? &outlines[static_cast<std::size_t>(index)] : nullptr;
  }
};

namespace {
std::vector<PolyOutline> Outlines(const dtMeshTile& tile) {
  std::vector<PolyOutline> out(static_cast<std::size_t>(tile.header->polyCount));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int i = 0; i < tile.header->polyCount; ++i) {
    const dtPoly& poly = tile.polys[i];
    PolyOutline& o = out[static_cast<std::size_t>(i)];
    o.flatHeight = nan;
    if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount == 0) continue;
    o.count = poly.vertCount;
    const float* first = &tile.verts[poly.verts[0] * 3];
    o.minX = o.maxX = first[0];
    o.minZ = o.maxZ = first[2];
    bool flat = true;
    for (int k = 0; k < poly.vertCount; ++k) {
      const float* v = &tile.verts[poly.verts[k] * 3];
      o.xz[2 * k] = v[0];
      o.xz[2 * k + 1] = v[2];
      o.minX = std::min(o.minX, v[0]);
      o.maxX = std::max(o.maxX, v[0]);
      o.minZ = std::min(o.minZ, v[2]);
      o.maxZ = std::max(o.maxZ, v[2]);
      flat = flat && v[1] == first[1];
    }
    const dtPolyDetail& detail = tile.detailMeshes[i];
    for (unsigned k = 0; k < detail.vertCount && flat; ++k)
      flat = tile.detailVerts[(detail.vertBase + k) * 3 + 1] == first[1];
    if (flat) o.flatHeight = first[1];
    o.margin = 1e-3f + 1e-5f * std::max(std::abs(o.minX), std::abs(o.maxX));
  }
  return out;
}

// Detour's dtPointInPolygon over an outline, to the bit: the same crossing
// test with the same operations in the same order where they can tell. A
// crossing's x is worked out to within a few parts in ten million of the
// edge's own x span, so a point left or right of that span by `margin` is
// known to lie left or right of the crossing without the division; likewise
// a point outside the outline's z range crosses no edge (the comparisons
// alone decide that), and one beyond its x range crosses both edges of a
// pair or neither, and is outside either way.
bool InsideOutline(const PolyOutline& o, const float* pt) {
  const float px = pt[0], pz = pt[2];
  if (!(pz >= o.minZ && pz < o.maxZ)) return false;
  const float margin = o.margin;
  if (!(px >= o.minX - margin && px <= o.maxX + margin)) return false;
  bool c = false;
  for (int i = 0, j = o.count - 1; i < o.count; j = i++) {
    const float xi = o.xz[2 * i], zi = o.xz[2 * i + 1];
    const float xj = o.xz[2 * j], zj = o.xz[2 * j + 1];
    if ((zi > pz) == (zj > pz)) continue;
    bool left;
    if (px < std::min(xi, xj) - margin)
      left = true;
    else if (px > std::max(xi, xj) + margin)
      left = false;
    else
      left = px < (xj - xi) * (pz - zi) / (zj - zi) + xi;
    if (left) c = !c;
  }
  return c;
}
}  // namespace

NavMesh::NavMesh() : lib_(std::make_unique<Library>()) {
  lib_->filter.setIncludeFlags(kWalkableFlag);
  lib_->filter.setExcludeFlags(0);
}

NavMesh::~NavMesh() { Clear(); }

void NavMesh::Clear() {
  const bool had = lib_->mesh != nullptr || CurrentSlot() == this;
  lib_->query.reset();
  lib_->mesh.reset();
  lib_->outlines.clear();
  lib_->refBase = 0;
  boundsMin_ = boundsMax_ = Vec3::Zero();
  if (CurrentSlot() == this) CurrentSlot() = nullptr;
  if (had) ++GenerationCounter();
}

bool NavMesh::IsBuilt() const { return lib_->mesh != nullptr; }

bool NavMesh::LoadWithLibrary(std::span<const unsigned char> tile, std::string& why) {
  why = "Detour mesh";
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
  if (!data || !mesh) {
    dtFree(data);
    return false;
  }
  std::memcpy(data, tile.data(), tile.size());
  // The mesh frees the data once it took it; a failed init leaves it with us.
  if (dtStatusFailed(mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
    dtFree(data);
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) {
    why = "Detour query";
    return false;
  }
  if (const dtMeshTile* t = static_cast<const dtNavMesh&>(*mesh).getTile(0); t && t->header) {
    lib_->outlines = Outlines(*t);
    lib_->refBase = mesh->getPolyRefBase(t);
  }
  lib_->mesh = std::move(mesh);
  lib_->query = std::move(query);
  return true;
}

NavMeshBuildResult NavMesh::BuildWithLibrary(const NavBuildInput& in, std::vector<unsigned char>* tile) {
  const NavMeshBuildSettings& settings = settings_;
  const int nverts = static_cast<int>(in.verts.size() / 3);
  const int ntris = static_cast<int>(in.tris.size() / 3);
  const float cs = in.cs;
  const float ch = in.ch;
  const int width = in.width;
  const int height = in.height;
  const int walkableHeight = in.walkableHeight;
  const int walkableClimb = in.walkableClimb;
  const int walkableRadius = in.walkableRadius;
  float bmin[3] = {in.bmin[0], in.bmin[1], in.bmin[2]};
  float bmax[3] = {in.bmax[0], in.bmax[1], in.bmax[2]};
  const std::vector<float>& verts = in.verts;
  const std::vector<int>& tris = in.tris;

  BuildContext ctx;
  auto failStep = [&](const char* step) {
    return Fail(NavMeshBuildStatus::RecastFailed, std::string("Recast step \"") + step + "\" failed");
  };

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, ch))
    return failStep("create heightfield");
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, settings.agentMaxSlope, verts.data(), nverts, tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, walkableClimb))
    return failStep("rasterize ground");
  rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf))
    return failStep("compact heightfield");
  solid.reset();

  // Obstacles are cleared before erosion (see Build).
  for (const NavCarve& carve : in.carves) {
    if (carve.cylinder)
      rcMarkCylinderArea(&ctx, carve.position, carve.radius, carve.top, RC_NULL_AREA, *chf);
    else
      rcMarkConvexPolyArea(&ctx, carve.polygon.data(), static_cast<int>(carve.polygon.size() / 3), carve.bottom,
                           carve.top, RC_NULL_AREA, *chf);
  }

  if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return failStep("erode");
  if (!rcBuildDistanceField(&ctx, *chf)) return failStep("distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, in.minRegion, in.mergeRegion)) return failStep("regions");

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset ||
      !rcBuildContours(&ctx, *chf, settings.maxEdgeError / cs, static_cast<int>(settings.maxEdgeLength / cs), *cset))
    return failStep("contours");
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, kVertsPerPoly, *pmesh)) return failStep("polygon mesh");
  if (pmesh->npolys == 0)
    return Fail(NavMeshBuildStatus::Empty, "nothing is walkable: obstacles and the agent radius of " +
                                               Num(settings.agentRadius) + " cover all the ground");
  if (pmesh->nverts >= 0xffff)
    return Fail(NavMeshBuildStatus::RecastFailed, "the mesh has too many vertices; raise cellSize");
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, settings.detailSampleDistance, settings.detailSampleMaxError, *dmesh))
    return failStep("detail mesh");
  chf.reset();
  cset.reset();

  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof params);
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return failStep("Detour mesh data");
  // The tile exactly as Detour made it: what a baked file holds and what every load starts from.
  std::vector<unsigned char> made(data, data + dataSize);
  dtFree(data);
  if (std::string why; !LoadWithLibrary(made, why)) return failStep(why.c_str());
  if (tile) *tile = std::move(made);
  boundsMin_ = FromArray(pmesh->bmin);
  boundsMax_ = FromArray(pmesh->bmax);
  CurrentSlot() = this;
  ++GenerationCounter();
  NavMeshBuildResult result;
  result.polygonCount = pmesh->npolys;
  result.message = std::to_string(pmesh->npolys) + " polygons from " + std::to_string(in.surfaceCount) +
                   " surfaces and " + std::to_string(in.obstacleCount) + " obstacles";
  Log::Info("NavMesh: built " + result.message);
  return result;
}

dtPolyRef NavMesh::NearestPoly(const float* center, const float* halfExtents, float* nearest) const {
  if (!lib_->query) return 0;
  dtPolyRef ref = 0;
  if (dtStatusFailed(lib_->query->findNearestPoly(center, halfExtents, &lib_->filter, &ref, nearest))) return 0;
  return ref;
}

int NavMesh::FindCorridor(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3& end, dtPolyRef* polys,
                          bool& reachesEnd, bool& truncated) const {
  reachesEnd = false;
  truncated = false;
  if (!lib_ || !lib_->query) return 0;
  float s[3], e[3];
  s[0] = start.x;
  s[1] = start.y;
  s[2] = start.z;
  e[0] = end.x;
  e[1] = end.y;
  e[2] = end.z;
  int count = 0;
  const dtStatus status = lib_->query->findPath(startRef, endRef, s, e, &lib_->filter, polys, &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count <= 0) return 0;
  reachesEnd = polys[count - 1] == endRef;
  if (!reachesEnd) {
    truncated = dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || dtStatusDetail(status, DT_OUT_OF_NODES);
    float closest[3];
    if (dtStatusSucceed(lib_->query->closestPointOnPoly(polys[count - 1], e, closest, nullptr)))
      end = FromArray(closest);
  }
  return count;
}

namespace {
// Detour's findStraightPath over a corridor of one polygon that holds both
// ends (most paths of agents that follow close behind): nothing turns, so the
// path is the start and the end, merged when they are the same point, as the
// library's own makes it. False when the ends are not both inside.
bool StraightPathInOnePoly(const PolyOutline& outline, dtPolyRef ref, const float* start, const float* end,
                           float* straight, unsigned char* flags, dtPolyRef* refs, int& corners, int maxCorners,
                           dtStatus& status) {
  if (!InsideOutline(outline, start) || !InsideOutline(outline, end)) return false;
  dtVcopy(straight, start);
  if (flags) flags[0] = DT_STRAIGHTPATH_START;
  if (refs) refs[0] = ref;
  corners = 1;
  if (maxCorners <= 1) {
    status = DT_SUCCESS | DT_BUFFER_TOO_SMALL;
    return true;
  }
  if (dtVequal(straight, end)) {
    if (flags) flags[0] = DT_STRAIGHTPATH_END;
    if (refs) refs[0] = 0;
  } else {
    dtVcopy(straight + 3, end);
    if (flags) flags[1] = DT_STRAIGHTPATH_END;
    if (refs) refs[1] = 0;
    corners = 2;
  }
  status = DT_SUCCESS | (corners >= maxCorners ? DT_BUFFER_TOO_SMALL : 0);
  return true;
}
}  // namespace

dtStatus NavMesh::StraightPath(const float* start, const float* end, const dtPolyRef* polys, int count, float* straight,
                               unsigned char* flags, dtPolyRef* refs, int& corners, int maxCorners) const {
  corners = 0;
  if (!lib_->query) return DT_FAILURE;
  dtStatus status = DT_FAILURE;
  const PolyOutline* outline = count == 1 && polys ? lib_->Outline(polys[0]) : nullptr;
  if (outline && maxCorners > 0 && start && end && dtVisfinite(start) && dtVisfinite(end) &&
      StraightPathInOnePoly(*outline, polys[0], start, end, straight, flags, refs, corners, maxCorners, status))
    return status;
  corners = 0;
  return lib_->query->findStraightPath(start, end, polys, count, straight, flags, refs, &corners, maxCorners);
}

dtStatus NavMesh::MoveAlongSurface(dtPolyRef startRef, const float* start, const float* end, float* result,
                                   dtPolyRef* visited, int& visitedCount, int maxVisited) const {
  visitedCount = 0;
  if (!lib_->query) return DT_FAILURE;
  return lib_->query->moveAlongSurface(startRef, start, end, &lib_->filter, result, visited, &visitedCount, maxVisited);
}

dtStatus NavMesh::PolyHeight(dtPolyRef ref, const float* pos, float& height) const {
  if (!lib_->query) return DT_FAILURE;
  return lib_->query->getPolyHeight(ref, pos, &height);
}

bool NavMesh::ClosestOnPoly(dtPolyRef ref, const float* pos, float* closest, bool& over) const {
  over = false;
  if (!lib_->query) return false;
  // Over a flat polygon: Detour's own inside test, and the polygon's height.
  const PolyOutline* outline = lib_->Outline(ref);
  if (outline && !std::isnan(outline->flatHeight) && dtVisfinite(pos) && InsideOutline(*outline, pos)) {
    closest[0] = pos[0];
    closest[1] = outline->flatHeight;
    closest[2] = pos[2];
    over = true;
    return true;
  }
  return dtStatusSucceed(lib_->query->closestPointOnPoly(ref, pos, closest, &over));
}

bool NavMesh::RaycastPolys(dtPolyRef startRef, const float* start, const float* end, float& t) const {
  if (!lib_->query) return false;
  float normal[3];
  dtPolyRef visited[kMaxPathPolygons];
  int visitedCount = 0;
  return !dtStatusFailed(
      lib_->query->raycast(startRef, start, end, &lib_->filter, &t, normal, visited, &visitedCount, kMaxPathPolygons));
}

}  // namespace reaper
