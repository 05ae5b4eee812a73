#pragma once

#include <DetourNavMesh.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Vec3.h"

namespace reaper {

class Scene;
class NavCorridor;
struct NavBuildInput;

// How the walkable ground is voxelised and which agent it is made for. Every
// agent walks the same mesh, so the agent values describe the largest
// character that must fit; an agent's own radius does not change the mesh.
struct NavMeshBuildSettings {
  // Horizontal voxel edge, world units, > 0. Paths and carved edges are exact
  // to about one cell; halving it quadruples the build time and memory.
  float cellSize = 0.1f;
  // Vertical voxel edge, world units, > 0. Mesh heights lie up to one cell
  // height above the ground they were built from.
  float cellHeight = 0.02f;
  // World units, >= 0: the mesh keeps this far from ground edges and obstacles,
  // so an agent's centre on the mesh never puts its body into a wall.
  float agentRadius = 0.5f;
  // World units, > 0: spaces lower than this (under overhangs) are not walkable.
  float agentHeight = 2.0f;
  // World units, >= 0: steps up to this height connect two pieces of ground.
  float agentMaxClimb = 0.4f;
  // Degrees, in [0, 90): steeper ground is not walkable.
  float agentMaxSlope = 45.0f;
  // Square world units, >= 0: islands smaller than this are dropped.
  float minRegionArea = 0.5f;
  // Square world units, >= 0: regions smaller than this merge into neighbours.
  float mergeRegionArea = 4.0f;
  // World units, >= 0: longest edge along the mesh border (0 = no limit).
  float maxEdgeLength = 12.0f;
  // World units, > 0: how far a simplified border may stray from the voxels.
  float maxEdgeError = 0.13f;
  // World units, >= 0: spacing of height samples for the detail mesh (0 = none).
  float detailSampleDistance = 0.6f;
  // World units, >= 0: how far the detail mesh may stray from the voxels.
  float detailSampleMaxError = 0.02f;
  // Cells per side, in [16, 4096]. A ground larger than this many cells at
  // `cellSize` is built with cells coarsened to fit, and a warning says so.
  int maxGridCells = 2048;
};

enum class NavMeshBuildStatus {
  Ok,
  NoGround,      // no active NavMeshSurface with an area in the scene
  BadSettings,   // a setting outside its limits (the message names it)
  Empty,         // there was ground, but obstacles and edges left nothing walkable
  RecastFailed,  // the voxel pipeline or Detour refused the data (see the log)
  Damaged,       // a baked mesh that is cut, filled with junk or of another format
  Stale,         // a baked mesh made from other ground, obstacles or settings than the scene's
};

// The caller must look at this: a failed build leaves no usable mesh.
struct [[nodiscard]] NavMeshBuildResult {
  NavMeshBuildStatus status = NavMeshBuildStatus::Ok;
  std::string message;  // what went wrong, or a summary of the mesh
  int polygonCount = 0;

  bool Ok() const { return status == NavMeshBuildStatus::Ok; }
};

enum class NavPathStatus {
  Complete,  // ends at the (snapped) destination
  Partial,   // the destination cannot be reached; ends at the nearest reachable point
  Invalid,   // no path: no mesh, or a point too far from it
};

// A straight path: the start, every corner where it turns, and the end.
struct NavMeshPath {
  // Corners are capped at kMaxCorners; a longer path is cut there and marked Partial.
  static constexpr int kMaxCorners = 64;

  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;

  NavMeshPath() { corners.reserve(kMaxCorners); }
  // Sum of the segment lengths, world units.
  float Length() const;
};

struct NavMeshHit {
  Vec3 position;          // the point on the mesh (the blocking point for a raycast)
  float distance = 0.0f;  // from the query point, world units
  bool hit = false;
};

// A baked mesh as a file holds it: a header (magic, format, the key of the
// bake's input, the size and checksum of what follows) and then Detour's tile
// data exactly as dtCreateNavMeshData made it. The tile data has no pointers
// and the same layout on x86-64 and wasm32 (both little-endian, 32-bit
// polygon references), so Debian's Detour and the browser's WebAssembly
// build load the same bytes into the same mesh.
struct NavMeshFileFormat {
  static constexpr char kMagic[4] = {'R', 'R', 'N', 'M'};
  static constexpr std::uint32_t kVersion = 1;
  static constexpr std::size_t kHeaderSize = 24;
};

// The navigation mesh of the scene: built with Recast from the active
// NavMeshSurface ground and the NavMeshObstacle volumes in it, queried with
// Detour. One mesh is current at a time: the last one built that is still
// alive. Agents use the current mesh; building again (after the ground or the
// obstacles changed) makes agents re-plan their paths on their next frame.
// Main thread only: queries share one search buffer. Natively Recast/Detour
// is Debian's library; in the browser it is the same library's WebAssembly
// build, reached through JavaScript (NavMeshRecast.cpp, NavMeshScript.cpp).
class NavMesh {
 public:
  // Longest polygon corridor a path search returns; a longer route is walked in pieces.
  static constexpr int kMaxPathPolygons = 256;
  // Nodes of the shared search, bounding the area one search may explore.
  static constexpr int kMaxSearchNodes = 4096;

  NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;
  ~NavMesh();

  static NavMesh* Current();
  // Changes whenever a mesh is built or goes away; agents compare it to notice.
  static std::uint32_t Generation();

  // Replaces this mesh with one built from `scene`. On success the mesh becomes
  // current; on failure it is left empty (and no longer current), the reason is
  // logged as an error and returned.
  NavMeshBuildResult Build(Scene& scene, const NavMeshBuildSettings& settings = {});
  // Bakes `scene` as Build does and writes the baked file into `file`; the
  // mesh is left built and current, as after Build. Natively only: the
  // browser loads what was baked here.
  NavMeshBuildResult Bake(Scene& scene, const NavMeshBuildSettings& settings, std::vector<unsigned char>& file);
  // Replaces this mesh with the baked one in `file` when it was baked from
  // what `scene` holds now with `settings` (the ground, the obstacles and the
  // settings give a key the file must carry). Damaged or Stale otherwise,
  // with the reason; the mesh is then left empty and nothing is logged, so
  // the caller can say what it does instead (bake with Build).
  NavMeshBuildResult Load(Scene& scene, const NavMeshBuildSettings& settings, std::span<const unsigned char> file);
  void Clear();
  bool IsBuilt() const;
  const NavMeshBuildSettings& Settings() const { return settings_; }
  // World bounds of the built mesh.
  Vec3 BoundsMin() const { return boundsMin_; }
  Vec3 BoundsMax() const { return boundsMax_; }

  // The nearest mesh point within `maxDistance` world units of `source` (a box
  // search: maxDistance across and up/down). False when there is none.
  bool SamplePosition(Vec3 source, float maxDistance, NavMeshHit& hit) const;
  // The nearest mesh point however far `source` is (a point more than a mesh
  // span outside the bounds is first pulled in to that distance); false
  // without a mesh or for a point that is not finite.
  bool ClosestPoint(Vec3 source, NavMeshHit& hit) const;
  // The path from `from` (snapped to the mesh nearby) to `to` (snapped however
  // far); reuses the storage of `path`. Returns path.status.
  NavPathStatus CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const;
  // Walks the mesh surface from `from` towards `to`. True when an edge of the
  // mesh (a wall, an obstacle, the ground's end) stops it first; `hit` then
  // holds the blocking point. False when the line is clear, or when `from` is
  // off the mesh (hit.hit tells those apart: it is set only when blocked).
  bool Raycast(Vec3 from, Vec3 to, NavMeshHit& hit) const;

  // Nearest polygon within `halfExtents` of `p`; 0 when none.
  dtPolyRef FindNearest(Vec3 p, Vec3 halfExtents, Vec3& nearest) const;
  // Nearest polygon whatever the distance (see ClosestPoint); 0 without a
  // mesh or for a point that is not finite.
  dtPolyRef FindNearestAnywhere(Vec3 p, Vec3& nearest) const;
  // A polygon corridor from one polygon to another, into `polys` (room for
  // kMaxPathPolygons); returns the polygon count, 0 on failure. When the
  // corridor does not end in `endRef`, `end` is moved onto its last polygon and
  // `reachesEnd` is false; `truncated` then tells a route cut short by the
  // buffer or the search (walk it and search again) from an unreachable one.
  int FindCorridor(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3& end, dtPolyRef* polys, bool& reachesEnd,
                   bool& truncated) const;
  // Whether `p` lies over polygon `ref`, seen from above; `onSurface` then gets
  // the point of the polygon's surface under (or over) it, the point
  // FindNearest gives for `p` on a single-storey mesh. False for a point that
  // is not finite or a stale polygon.
  bool OverPolygon(dtPolyRef ref, Vec3 p, Vec3& onSurface) const;
  // Search box around a point for "near the mesh": a few agent radii across,
  // an agent height up and down.
  Vec3 NearHalfExtents() const;

 private:
  friend class NavCorridor;
  // The built mesh and its query, as the platform's Recast/Detour holds them.
  struct Library;

  NavMeshBuildResult Fail(NavMeshBuildStatus status, std::string message);
  // The voxel pipeline's input from the live surfaces and obstacles of
  // `scene`; a failed result (logged) when there is nothing to build from.
  NavMeshBuildResult Prepare(Scene& scene, const NavMeshBuildSettings& settings, NavBuildInput& in);
  // The current-mesh bookkeeping the platform files share.
  static NavMesh*& CurrentSlot();
  static std::uint32_t& GenerationCounter();

  // --- what each platform's library does (NavMeshRecast.cpp, NavMeshScript.cpp)
  // Runs the voxel pipeline on `input` and makes the result current; with
  // `tile`, natively, also keeps a copy of the tile data as Detour made it.
  NavMeshBuildResult BuildWithLibrary(const NavBuildInput& input, std::vector<unsigned char>* tile = nullptr);
  // Makes the checked tile data the current mesh; false when the library refuses it.
  bool LoadWithLibrary(std::span<const unsigned char> tile, std::string& why);
  // Nearest walkable polygon in the box, or 0; `nearest` gets the point on it.
  dtPolyRef NearestPoly(const float* center, const float* halfExtents, float* nearest) const;
  // Detour's findStraightPath over a corridor; `corners` gets the count.
  dtStatus StraightPath(const float* start, const float* end, const dtPolyRef* polys, int count, float* straight,
                        unsigned char* flags, dtPolyRef* refs, int& corners, int maxCorners) const;
  // Detour's moveAlongSurface from polygon `startRef`: the point reached into
  // `result`, the polygons walked through (up to `maxVisited`) into `visited`.
  dtStatus MoveAlongSurface(dtPolyRef startRef, const float* start, const float* end, float* result, dtPolyRef* visited,
                            int& visitedCount, int maxVisited) const;
  // Detour's getPolyHeight: the surface's height at `pos` over polygon `ref`.
  dtStatus PolyHeight(dtPolyRef ref, const float* pos, float& height) const;
  // Detour's closestPointOnPoly: the nearest point of polygon `ref` into
  // `closest`, and whether `pos` lies over it; false when the query fails.
  bool ClosestOnPoly(dtPolyRef ref, const float* pos, float* closest, bool& over) const;
  // Detour's raycast from a polygon: false when the query fails, else `t`
  // (> 1 when the line is clear) along start -> end.
  bool RaycastPolys(dtPolyRef startRef, const float* start, const float* end, float& t) const;

  NavMeshBuildSettings settings_;
  std::unique_ptr<Library> lib_;
  Vec3 boundsMin_;
  Vec3 boundsMax_;
};

}  // namespace reaper
