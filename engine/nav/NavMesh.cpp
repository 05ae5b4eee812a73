#include "engine/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace reaper {
namespace {
NavMesh* g_current = nullptr;
std::uint32_t g_generation = 0;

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

void ToArray(Vec3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

Vec3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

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

template <class T>
void CollectLive(Scene& scene, std::vector<T*>& out) {
  for (const auto& root : scene.Roots()) root->template GetComponentsInChildren<T>(out, false);
  out.erase(std::remove_if(out.begin(), out.end(), [](T* c) { return !c->Enabled(); }), out.end());
}
}  // namespace

struct NavMesh::FilterHolder {
  dtQueryFilter filter;
};

void NavMesh::NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

float NavMeshPath::Length() const {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) length += Vec3::Distance(corners[i - 1], corners[i]);
  return length;
}

NavMesh::NavMesh() : filter_(std::make_unique<FilterHolder>()) {
  filter_->filter.setIncludeFlags(kWalkableFlag);
  filter_->filter.setExcludeFlags(0);
}

NavMesh::~NavMesh() { Clear(); }

NavMesh* NavMesh::Current() { return g_current; }

std::uint32_t NavMesh::Generation() { return g_generation; }

void NavMesh::Clear() {
  const bool had = mesh_ != nullptr || g_current == this;
  query_.reset();
  mesh_.reset();
  boundsMin_ = boundsMax_ = Vec3::Zero();
  if (g_current == this) g_current = nullptr;
  if (had) ++g_generation;
}

bool NavMesh::IsBuilt() const { return mesh_ != nullptr; }

const dtQueryFilter& NavMesh::Filter() const { return filter_->filter; }

NavMeshBuildResult NavMesh::Fail(NavMeshBuildStatus status, std::string message) {
  Clear();
  Log::Error("NavMesh: build failed: " + message);
  return {status, std::move(message), 0};
}

NavMeshBuildResult NavMesh::Build(Scene& scene, const NavMeshBuildSettings& settings) {
  Clear();
  settings_ = settings;
  if (std::string bad = CheckSettings(settings); !bad.empty()) return Fail(NavMeshBuildStatus::BadSettings, bad);

  // Ground: two triangles per surface, wound so that their normal points up.
  std::vector<NavMeshSurface*> surfaces;
  CollectLive(scene, surfaces);
  std::vector<float> verts;
  std::vector<int> tris;
  for (NavMeshSurface* surface : surfaces) {
    const Vec3 size = surface->Size();
    if (size.x <= 0.0f || size.z <= 0.0f) {
      Log::Warning("NavMesh: the NavMeshSurface on " + surface->GetGameObject().Name() +
                   " has no area (size x or z is 0) and is left out");
      continue;
    }
    std::array<Vec3, 4> c = surface->WorldCorners();
    if (Vec3::Cross(c[1] - c[0], c[2] - c[0]).y < 0.0f) std::swap(c[1], c[3]);
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& v : c) verts.insert(verts.end(), {v.x, v.y, v.z});
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (tris.empty())
    return Fail(NavMeshBuildStatus::NoGround,
                "no active NavMeshSurface with an area in the scene; add one for the walkable ground");
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);

  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), nverts, bmin, bmax);
  // Spans round their tops up to whole cells; starting the grid just under one
  // cell below the lowest ground keeps flat ground at its own height.
  bmin[1] -= settings.cellHeight * 0.999f;
  bmax[1] += settings.agentHeight;

  float cs = settings.cellSize;
  const float ch = settings.cellHeight;
  const float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
  if (extent / cs > static_cast<float>(settings.maxGridCells)) {
    cs = extent / static_cast<float>(settings.maxGridCells) * 1.001f;
    Log::Warning("NavMesh: the ground spans " + Num(extent) + " units, more than " +
                 std::to_string(settings.maxGridCells) + " cells of " + Num(settings.cellSize) + "; cells of " +
                 Num(cs) + " are used instead");
  }
  int width = 0, height = 0;
  rcCalcGridSize(bmin, bmax, cs, &width, &height);
  width = std::max(width, 1);
  height = std::max(height, 1);

  const int walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  const int walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
  const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs - 1e-4f));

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

  // Obstacles are cleared before erosion, so the agent radius keeps agents
  // off them as it keeps them off the ground's edge. A volume hanging above
  // the ground still blocks when an agent standing there would touch it.
  std::vector<NavMeshObstacle*> obstacles;
  CollectLive(scene, obstacles);
  std::vector<Vec3> footprint;
  std::vector<float> polyVerts;
  for (NavMeshObstacle* obstacle : obstacles) {
    if (obstacle->GetShape() == NavMeshObstacle::Shape::Cylinder) {
      Vec3 base;
      float radius = 0.0f, h = 0.0f;
      obstacle->WorldCylinder(base, radius, h);
      if (radius <= 0.0f) continue;
      base.y -= settings.agentHeight;
      float pos[3];
      ToArray(base, pos);
      rcMarkCylinderArea(&ctx, pos, radius, h + settings.agentHeight, RC_NULL_AREA, *chf);
    } else {
      float bottom = 0.0f, top = 0.0f;
      obstacle->WorldFootprint(footprint, bottom, top);
      if (footprint.size() < 3) continue;
      polyVerts.clear();
      for (const Vec3& p : footprint) polyVerts.insert(polyVerts.end(), {p.x, p.y, p.z});
      rcMarkConvexPolyArea(&ctx, polyVerts.data(), static_cast<int>(footprint.size()), bottom - settings.agentHeight,
                           top, RC_NULL_AREA, *chf);
    }
  }

  if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return failStep("erode");
  if (!rcBuildDistanceField(&ctx, *chf)) return failStep("distance field");
  const int minRegion = static_cast<int>(settings.minRegionArea / (cs * cs));
  const int mergeRegion = static_cast<int>(settings.mergeRegionArea / (cs * cs));
  if (!rcBuildRegions(&ctx, *chf, 0, minRegion, mergeRegion)) return failStep("regions");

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
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    return failStep("Detour mesh");
  }
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return failStep("Detour mesh");
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) return failStep("Detour query");

  mesh_ = std::move(mesh);
  query_ = std::move(query);
  boundsMin_ = FromArray(pmesh->bmin);
  boundsMax_ = FromArray(pmesh->bmax);
  g_current = this;
  ++g_generation;
  NavMeshBuildResult result;
  result.polygonCount = pmesh->npolys;
  result.message = std::to_string(pmesh->npolys) + " polygons from " + std::to_string(ntris / 2) + " surfaces and " +
                   std::to_string(obstacles.size()) + " obstacles";
  Log::Info("NavMesh: built " + result.message);
  return result;
}

Vec3 NavMesh::NearHalfExtents() const {
  const float across = std::max(2.0f, 4.0f * settings_.agentRadius);
  return {across, settings_.agentHeight, across};
}

dtPolyRef NavMesh::FindNearest(Vec3 p, Vec3 halfExtents, Vec3& nearest) const {
  if (!query_) return 0;
  // Detour walks every tile cell the box covers: a non-finite box has no
  // answer, and must not reach its int tile maths.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(halfExtents.x) ||
      !std::isfinite(halfExtents.y) || !std::isfinite(halfExtents.z))
    return 0;
  float center[3], half[3], out[3];
  ToArray(p, center);
  ToArray(halfExtents, half);
  dtPolyRef ref = 0;
  if (dtStatusFailed(query_->findNearestPoly(center, half, &filter_->filter, &ref, out)) || ref == 0) return 0;
  nearest = FromArray(out);
  return ref;
}

dtPolyRef NavMesh::FindNearestAnywhere(Vec3 p, Vec3& nearest) const {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return 0;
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
  const Vec3 half{reach(p.x, boundsMin_.x, boundsMax_.x), reach(p.y, boundsMin_.y, boundsMax_.y),
                  reach(p.z, boundsMin_.z, boundsMax_.z)};
  return FindNearest(p, half, nearest);
}

int NavMesh::FindCorridor(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3& end, dtPolyRef* polys,
                          bool& reachesEnd, bool& truncated) const {
  reachesEnd = false;
  truncated = false;
  if (!query_) return 0;
  float s[3], e[3];
  ToArray(start, s);
  ToArray(end, e);
  int count = 0;
  const dtStatus status = query_->findPath(startRef, endRef, s, e, &filter_->filter, polys, &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count <= 0) return 0;
  reachesEnd = polys[count - 1] == endRef;
  if (!reachesEnd) {
    truncated = dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || dtStatusDetail(status, DT_OUT_OF_NODES);
    float closest[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(polys[count - 1], e, closest, nullptr))) end = FromArray(closest);
  }
  return count;
}

bool NavMesh::SamplePosition(Vec3 source, float maxDistance, NavMeshHit& hit) const {
  hit = {};
  if (!query_ || !(maxDistance >= 0.0f)) return false;
  Vec3 nearest;
  if (!FindNearest(source, {maxDistance, maxDistance, maxDistance}, nearest)) return false;
  const float d = Vec3::Distance(source, nearest);
  if (d > maxDistance) return false;
  hit = {nearest, d, true};
  return true;
}

bool NavMesh::ClosestPoint(Vec3 source, NavMeshHit& hit) const {
  hit = {};
  Vec3 nearest;
  if (!FindNearestAnywhere(source, nearest)) return false;
  hit = {nearest, Vec3::Distance(source, nearest), true};
  return true;
}

NavPathStatus NavMesh::CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const {
  path.corners.clear();
  path.status = NavPathStatus::Invalid;
  Vec3 start, end;
  const dtPolyRef startRef = FindNearest(from, NearHalfExtents(), start);
  const dtPolyRef endRef = startRef ? FindNearestAnywhere(to, end) : 0;
  if (!endRef) return path.status;
  dtPolyRef polys[kMaxPathPolygons];
  bool reachesEnd = false, truncated = false;
  const int count = FindCorridor(startRef, start, endRef, end, polys, reachesEnd, truncated);
  if (count == 0) return path.status;
  float s[3], e[3];
  ToArray(start, s);
  ToArray(end, e);
  float straight[NavMeshPath::kMaxCorners * 3];
  int corners = 0;
  const dtStatus status =
      query_->findStraightPath(s, e, polys, count, straight, nullptr, nullptr, &corners, NavMeshPath::kMaxCorners);
  if (dtStatusFailed(status) || corners == 0) return path.status;
  for (int i = 0; i < corners; ++i) path.corners.push_back(FromArray(straight + 3 * i));
  const bool cut = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  path.status = reachesEnd && !cut ? NavPathStatus::Complete : NavPathStatus::Partial;
  return path.status;
}

bool NavMesh::Raycast(Vec3 from, Vec3 to, NavMeshHit& hit) const {
  hit = {};
  Vec3 start;
  const dtPolyRef startRef = FindNearest(from, NearHalfExtents(), start);
  if (!startRef) return false;
  float s[3], e[3], normal[3];
  ToArray(start, s);
  ToArray(to, e);
  float t = FLT_MAX;
  dtPolyRef visited[kMaxPathPolygons];
  int visitedCount = 0;
  if (dtStatusFailed(
          query_->raycast(startRef, s, e, &filter_->filter, &t, normal, visited, &visitedCount, kMaxPathPolygons)))
    return false;
  if (t > 1.0f) {
    hit.position = to;
    hit.distance = Vec3::Distance(start, to);
    return false;
  }
  hit.position = Vec3::Lerp(start, to, t);
  hit.distance = Vec3::Distance(start, hit.position);
  hit.hit = true;
  return true;
}

}  // namespace reaper
