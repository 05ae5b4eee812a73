/*
 * Builds, loads and queries a navigation mesh by calling JavaScript functions that drive the
 * page's RecastNavigation library. A build packs its input into flat arrays, runs the Recast steps
 * in one call and gets back a positive handle, or a negative code that tells which step failed.
 * The C++ side keeps only that handle, with 0 for no mesh, and passes it to each query along with
 * pointers into this module's heap. A query copies its answer from the handle's shared objects
 * into the caller's buffers before it returns, so the next query may overwrite them.
 * reaper_nav_setup must run before a build or load, and Clear gives the JavaScript objects back.
 */
#include <DetourNavMeshQuery.h>
#include <emscripten/emscripten.h>

#include <span>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavScript.h"

// The navigation mesh in the browser: the same Recast steps and Detour
// queries as natively, run by the library's WebAssembly build. Numbers cross
// through this module's heap; the library's objects stay on its side, one
// set per mesh, made once and reused so that queries create no garbage.

// clang-format off
// Gives a built or loaded mesh its query, filter and reusable arguments under
// a new handle (> 0); -14 when the query cannot be made.
EM_JS(void, reaper_nav_setup, (), {
  if (Module.reaperNavAdopt) return;
  Module.reaperNav = { meshes: {}, next: 1 };
  Module.reaperNavAdopt = function(R, mesh) {
    // The mesh belongs to this function from here on: if the query fails, the mesh is destroyed
    // too, so callers must not destroy it again when they get a negative handle.
    var query = new R.NavMeshQuery();
    // 4096 is the limit on search nodes. Detour marks failure in the top bit of a status, and
    // since JavaScript's & gives a signed number, the test is for non-zero rather than for greater
    // than zero.
    if ((query.init(mesh, 4096) >>> 0) & 0x80000000) { R.destroy(query); mesh.destroy(); return -14; }
    var filter = new R.dtQueryFilter();
    // This must stay the same bit that the build sets on walkable polygons, here and natively, or
    // queries would find no polygon that passes.
    filter.setIncludeFlags(1);
    filter.setExcludeFlags(0);
    var nav = Module.reaperNav;
    // Handles count up from 1 and are not reused, so 0 can mean no mesh and an old handle finds
    // nothing after it is freed.
    var handle = nav.next++;
    // Objects added here must also be added to the list in reaper_nav_free, which destroys them by
    // name.
    nav.meshes[handle] = {
      mesh: mesh, query: query, filter: filter,
      ref: new R.UnsignedIntRef(), point: new R.Vec3(), over: new R.BoolRef(), count: new R.IntRef(),
      height: new R.FloatRef(), hit: new R.dtRaycastHit(), polys: new R.UnsignedIntArray(),
      straight: new R.FloatArray(), flags: new R.UnsignedCharArray(), refs: new R.UnsignedIntArray(),
      visited: new R.UnsignedIntArray(),
    };
    return handle;
  };
});

// Runs the build from heightfield to Detour tile and returns a handle, or a negative code that
// StepName or BuildWithLibrary turns into a message. `fl` holds 15 floats and `ints` 8 integers,
// read by position, so their order must match the arrays packed in BuildWithLibrary. `bounds`
// takes six floats, the minimum corner and then the maximum, and both it and `npolys` have meaning
// only when the result is positive. The helpers done, freeChf, freeSets and freeMeshes nest: each
// frees its own stage and calls the one before, so an exit must use the helper of the latest stage
// reached.
EM_JS(int, reaper_nav_build, (const float* verts, int nverts, const int* tris, int ntris, const float* fl,
                              const int* ints, const float* carves, int carveFloats, float* bounds, int* npolys), {
  var R = window.RecastNavigation;
  if (!R) return -15;
  var F = function(i) { return HEAPF32[(fl >> 2) + i]; };
  var I = function(i) { return HEAP32[(ints >> 2) + i]; };
  var floats = function(ptr, n) {
    // Heap pointers are byte addresses, while HEAPF32 is indexed in 4-byte floats, hence the
    // shift: address 4096 is element 1024. The values are copied, so the library never reads this
    // module's memory.
    var a = new R.FloatArray();
    a.copy(Array.from(HEAPF32.subarray(ptr >> 2, (ptr >> 2) + n)), n);
    return a;
  };
  var bmin = [F(0), F(1), F(2)], bmax = [F(3), F(4), F(5)];
  var cs = F(6), ch = F(7), slope = F(8), maxError = F(9), sampleDist = F(10), sampleMaxError = F(11);
  var agentHeight = F(12), agentRadius = F(13), agentClimb = F(14);
  var width = I(0), height = I(1), walkableHeight = I(2), walkableClimb = I(3), walkableRadius = I(4);
  var minRegion = I(5), mergeRegion = I(6), maxEdgeLen = I(7);
  var rc = new R.Recast();
  var ctx = new R.rcContext();
  var garbage = [];
  var keep = function(o) { garbage.push(o); return o; };
  var done = function(code) { for (var i = 0; i < garbage.length; ++i) R.destroy(garbage[i]); return code; };
  var V = keep(floats(verts, nverts * 3));
  var T = keep(new R.IntArray());
  T.copy(Array.from(HEAP32.subarray(tris >> 2, (tris >> 2) + ntris * 3)), ntris * 3);
  var areas = keep(new R.UnsignedCharArray());
  areas.copy(new Array(ntris).fill(0), ntris);
  var solid = rc.allocHeightfield();
  if (!rc.createHeightfield(ctx, solid, width, height, bmin, bmax, cs, ch)) { rc.freeHeightfield(solid); return done(-1); }
  rc.markWalkableTriangles(ctx, slope, V, nverts, T, ntris, areas);
  if (!rc.rasterizeTriangles(ctx, V, nverts, T, areas, ntris, solid, walkableClimb)) { rc.freeHeightfield(solid); return done(-2); }
  rc.filterLowHangingWalkableObstacles(ctx, walkableClimb, solid);
  rc.filterWalkableLowHeightSpans(ctx, walkableHeight, solid);
  var chf = rc.allocCompactHeightfield();
  var ok = rc.buildCompactHeightfield(ctx, walkableHeight, walkableClimb, solid, chf);
  rc.freeHeightfield(solid);
  var freeChf = function(code) { rc.freeCompactHeightfield(chf); return done(code); };
  if (!ok) return freeChf(-3);
  // Carved volumes: [0, x, y, z, radius, height] or [1, corners, bottom, top, x, y, z, ...].
  for (var k = 0; k < carveFloats;) {
    // `k` counts floats and `c` is the matching index into HEAPF32. With a cylinder followed by a
    // triangle, the cylinder starts at k = 0, the triangle at 6, and the loop ends at 6 + 4 + 9 =
    // 19, which must equal carveFloats.
    var c = (carves >> 2) + k;
    if (HEAPF32[c] === 0) {
      // Area 0 is Recast's null area, so the covered spans stop being walkable. Carving has to
      // come before the erosion below, which then keeps the agent's radius clear of obstacles as
      // well as of the ground's outer edges.
      rc.markCylinderArea(ctx, [HEAPF32[c + 1], HEAPF32[c + 2], HEAPF32[c + 3]], HEAPF32[c + 4], HEAPF32[c + 5], 0, chf);
      k += 6;
    } else {
      // The corner count travels as a float among the other floats; | 0 makes it an integer again.
      var n = HEAPF32[c + 1] | 0;
      // floats() expects a byte address, so the float offset is multiplied by 4: for a polygon at
      // k = 6 the corners begin 4 * (6 + 4) = 40 bytes into `carves`. The array goes through
      // keep() and is freed when the build ends.
      var poly = keep(floats(carves + 4 * (k + 4), n * 3));
      rc.markConvexPolyArea(ctx, poly, n, HEAPF32[c + 2], HEAPF32[c + 3], 0, chf);
      k += 4 + n * 3;
    }
  }
  if (walkableRadius > 0 && !rc.erodeWalkableArea(ctx, walkableRadius, chf)) return freeChf(-4);
  if (!rc.buildDistanceField(ctx, chf)) return freeChf(-5);
  if (!rc.buildRegions(ctx, chf, 0, minRegion, mergeRegion)) return freeChf(-6);
  var cset = rc.allocContourSet();
  var freeSets = function(code) { rc.freeContourSet(cset); return freeChf(code); };
  // 1: tessellate wall edges, as Recast does unless told otherwise.
  if (!rc.buildContours(ctx, chf, maxError, maxEdgeLen, cset, 1)) return freeSets(-7);
  var pmesh = rc.allocPolyMesh();
  var dmesh = rc.allocPolyMeshDetail();
  var freeMeshes = function(code) { rc.freePolyMesh(pmesh); rc.freePolyMeshDetail(dmesh); return freeSets(code); };
  if (!rc.buildPolyMesh(ctx, cset, 6, pmesh)) return freeMeshes(-8);
  var polys = pmesh.get_npolys();
  if (polys === 0) return freeMeshes(-9);
  if (pmesh.get_nverts() >= 0xffff) return freeMeshes(-10);
  if (!rc.buildPolyMeshDetail(ctx, pmesh, chf, sampleDist, sampleMaxError, dmesh)) return freeMeshes(-11);
  // Walkable polygons (area 63) carry the one flag the query filter lets through.
  for (var p = 0; p < polys; ++p) pmesh.set_flags(p, pmesh.get_areas(p) === 63 ? 1 : 0);
  var params = keep(new R.dtNavMeshCreateParams());
  var builder = keep(new R.DetourNavMeshBuilder());
  builder.setPolyMeshCreateParams(params, pmesh);
  builder.setPolyMeshDetailCreateParams(params, dmesh);
  params.set_offMeshConCount(0);
  params.set_walkableHeight(agentHeight);
  params.set_walkableRadius(agentRadius);
  params.set_walkableClimb(agentClimb);
  for (var b = 0; b < 3; ++b) {
    // The bounds come from the polygon mesh, not from the input, as natively. They are copied out
    // now because freeMeshes releases pmesh before the function returns.
    params.set_bmin(b, pmesh.get_bmin(b));
    params.set_bmax(b, pmesh.get_bmax(b));
    HEAPF32[(bounds >> 2) + b] = pmesh.get_bmin(b);
    HEAPF32[(bounds >> 2) + 3 + b] = pmesh.get_bmax(b);
  }
  params.set_cs(cs);
  params.set_ch(ch);
  params.set_buildBvTree(true);
  params.set_tileX(0);
  params.set_tileY(0);
  params.set_tileLayer(0);
  var data = builder.createNavMeshData(params);
  if (!data.get_success()) return freeMeshes(-12);
  var mesh = new R.NavMesh();
  if (!mesh.initSolo(data.get_navMeshData())) { R.destroy(mesh); return freeMeshes(-13); }
  var handle = Module.reaperNavAdopt(R, mesh);
  if (handle < 0) return freeMeshes(handle);
  HEAP32[npolys >> 2] = polys;
  freeMeshes(0);
  return handle;
});

// A mesh from baked tile data: Detour's tile bytes as the native build made
// them, handed to the library's own dtNavMesh::init.
EM_JS(int, reaper_nav_load, (const unsigned char* tile, int size), {
  var R = window.RecastNavigation;
  if (!R) return -15;
  var data = new R.UnsignedCharArray();
  data.copy(Array.from(HEAPU8.subarray(tile, tile + size)), size);
  var mesh = new R.NavMesh();
  var ok = mesh.initSolo(data);
  // The mesh frees the bytes once it holds them; the array then only points at them.
  if (ok) data.set_isView(true);
  R.destroy(data);
  if (!ok) { R.destroy(mesh); return -13; }
  return Module.reaperNavAdopt(R, mesh);
});

// Destroys a mesh and the objects made with it. An unknown or already freed handle does nothing,
// and neither does a call before reaper_nav_setup. The query goes before the mesh because it
// refers to it.
EM_JS(void, reaper_nav_free, (int handle), {
  var nav = Module.reaperNav;
  var m = nav && nav.meshes[handle];
  if (!m) return;
  var R = window.RecastNavigation;
  m.query.destroy();
  m.mesh.destroy();
  var own = [m.filter, m.ref, m.point, m.over, m.count, m.height, m.hit, m.polys, m.straight, m.flags, m.refs, m.visited];
  for (var i = 0; i < own.length; ++i) R.destroy(own[i]);
  delete nav.meshes[handle];
});

// Finds the polygon nearest to `center` within the box of half sizes `half`. A search that finds
// none can still succeed, with a reference of 0. The outputs are written whatever the status, so
// they mean nothing on failure. The >>> 0 keeps references and statuses unsigned, since JavaScript
// may hold a value with the top bit set as a negative number.
EM_JS(unsigned, reaper_nav_nearest, (int handle, const float* center, const float* half, float* out, unsigned* ref), {
  var m = Module.reaperNav.meshes[handle];
  var c = center >> 2, h = half >> 2;
  var status = m.query.findNearestPoly([HEAPF32[c], HEAPF32[c + 1], HEAPF32[c + 2]],
                                       [HEAPF32[h], HEAPF32[h + 1], HEAPF32[h + 2]], m.filter, m.ref, m.point, m.over);
  HEAPU32[ref >> 2] = m.ref.get_value() >>> 0;
  HEAPF32[out >> 2] = m.point.get_x();
  HEAPF32[(out >> 2) + 1] = m.point.get_y();
  HEAPF32[(out >> 2) + 2] = m.point.get_z();
  return status >>> 0;
});

// `polys` must have room for maxPolys references; the smaller of that and the library's own count
// is copied, so the caller's buffer is not overrun. The status goes back whole because its detail
// bits tell FindCorridor why a path stopped short.
EM_JS(unsigned, reaper_nav_find_path, (int handle, unsigned startRef, unsigned endRef, const float* s, const float* e,
                                       unsigned* polys, int maxPolys, int* count), {
  var m = Module.reaperNav.meshes[handle];
  var status = m.query.findPath(startRef, endRef, [HEAPF32[s >> 2], HEAPF32[(s >> 2) + 1], HEAPF32[(s >> 2) + 2]],
                                [HEAPF32[e >> 2], HEAPF32[(e >> 2) + 1], HEAPF32[(e >> 2) + 2]], m.filter, m.polys, maxPolys);
  var n = Math.min(m.polys.get_size(), maxPolys);
  for (var i = 0; i < n; ++i) HEAPU32[(polys >> 2) + i] = m.polys.get(i) >>> 0;
  HEAP32[count >> 2] = n;
  return status >>> 0;
});

// `over` may be null, as FindCorridor passes it. When given, it is written as a full 32-bit
// integer, so it must not point at a C++ bool, which is smaller.
EM_JS(unsigned, reaper_nav_closest_on_poly, (int handle, unsigned ref, const float* p, float* out, int* over), {
  var m = Module.reaperNav.meshes[handle];
  var status = m.query.closestPointOnPoly(ref, [HEAPF32[p >> 2], HEAPF32[(p >> 2) + 1], HEAPF32[(p >> 2) + 2]],
                                          m.point, m.over);
  HEAPF32[out >> 2] = m.point.get_x();
  HEAPF32[(out >> 2) + 1] = m.point.get_y();
  HEAPF32[(out >> 2) + 2] = m.point.get_z();
  if (over) HEAP32[over >> 2] = m.over.get_value() ? 1 : 0;
  return status >>> 0;
});

// Turns a corridor of `count` polygons into corner points. `straight` needs room for 3 *
// maxCorners floats, while `flags` and `refs` need maxCorners entries each or may be null. The
// output arrays are sized before the call so that the library has room to write.
EM_JS(unsigned, reaper_nav_straight_path, (int handle, const float* s, const float* e, const unsigned* polys, int count,
                                           float* straight, unsigned char* flags, unsigned* refs, int* corners,
                                           int maxCorners), {
  var m = Module.reaperNav.meshes[handle];
  var list = new Array(count);
  for (var i = 0; i < count; ++i) list[i] = HEAPU32[(polys >> 2) + i];
  m.polys.copy(list, count);
  m.straight.resize(maxCorners * 3);
  m.flags.resize(maxCorners);
  m.refs.resize(maxCorners);
  var status = m.query.findStraightPath([HEAPF32[s >> 2], HEAPF32[(s >> 2) + 1], HEAPF32[(s >> 2) + 2]],
                                        [HEAPF32[e >> 2], HEAPF32[(e >> 2) + 1], HEAPF32[(e >> 2) + 2]],
                                        m.polys, m.straight, m.flags, m.refs, m.count, maxCorners, 0);
  var n = Math.min(m.count.get_value(), maxCorners);
  for (var k = 0; k < n; ++k) {
    // Corners are packed as x, y, z, so corner 2 takes floats 6 to 8.
    HEAPF32[(straight >> 2) + 3 * k] = m.straight.get(3 * k);
    HEAPF32[(straight >> 2) + 3 * k + 1] = m.straight.get(3 * k + 1);
    HEAPF32[(straight >> 2) + 3 * k + 2] = m.straight.get(3 * k + 2);
    if (flags) HEAPU8[flags + k] = m.flags.get(k);
    if (refs) HEAPU32[(refs >> 2) + k] = m.refs.get(k) >>> 0;
  }
  HEAP32[corners >> 2] = n;
  return status >>> 0;
});

// The two zeros stand for no ray options and no previous polygon. `t` is the fraction of the way
// from start to end at which a wall is hit, and Detour sets it to the largest float when there is
// none, so it must not be used as a fraction unchecked.
EM_JS(unsigned, reaper_nav_raycast, (int handle, unsigned startRef, const float* s, const float* e, float* t), {
  var m = Module.reaperNav.meshes[handle];
  var status = m.query.raycast(startRef, [HEAPF32[s >> 2], HEAPF32[(s >> 2) + 1], HEAPF32[(s >> 2) + 2]],
                               [HEAPF32[e >> 2], HEAPF32[(e >> 2) + 1], HEAPF32[(e >> 2) + 2]], m.filter, 0, m.hit, 0);
  HEAPF32[t >> 2] = m.hit.get_t();
  return status >>> 0;
});

// Slides from start towards end along the mesh. `visited` receives at most maxVisited references,
// and the array on the library's side is resized to that many before the call.
EM_JS(unsigned, reaper_nav_move_along, (int handle, unsigned startRef, const float* s, const float* e, float* result,
                                        unsigned* visited, int* visitedCount, int maxVisited), {
  var m = Module.reaperNav.meshes[handle];
  m.visited.resize(maxVisited);
  var status = m.query.moveAlongSurface(startRef, [HEAPF32[s >> 2], HEAPF32[(s >> 2) + 1], HEAPF32[(s >> 2) + 2]],
                                        [HEAPF32[e >> 2], HEAPF32[(e >> 2) + 1], HEAPF32[(e >> 2) + 2]], m.filter,
                                        m.point, m.visited, maxVisited);
  HEAPF32[result >> 2] = m.point.get_x();
  HEAPF32[(result >> 2) + 1] = m.point.get_y();
  HEAPF32[(result >> 2) + 2] = m.point.get_z();
  var n = Math.min(m.visited.get_size(), maxVisited);
  for (var i = 0; i < n; ++i) HEAPU32[(visited >> 2) + i] = m.visited.get(i) >>> 0;
  HEAP32[visitedCount >> 2] = n;
  return status >>> 0;
});

// `height` is overwritten even when the query fails, so the status has to be tested before the
// value is used.
EM_JS(unsigned, reaper_nav_poly_height, (int handle, unsigned ref, const float* p, float* height), {
  var m = Module.reaperNav.meshes[handle];
  var status = m.query.getPolyHeight(ref, [HEAPF32[p >> 2], HEAPF32[(p >> 2) + 1], HEAPF32[(p >> 2) + 2]], m.height);
  HEAPF32[height >> 2] = m.height.get_value();
  return status >>> 0;
});
// clang-format on

namespace reaper {
namespace {

Vec3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

// %g drops trailing zeros, so a radius of 0.5 reads "0.5" and not "0.500000" as std::to_string
// would give.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// The failing step, by the build's negative answer.
const char* StepName(int code) {
  // The position is the negated code, so -7 gives "contours". The empty entries at 9 and 10 hold
  // the places of codes that BuildWithLibrary answers with messages of their own; a new step must
  // keep this numbering in line with reaper_nav_build.
  static const char* const kSteps[] = {"",
                                       "create heightfield",
                                       "rasterize ground",
                                       "compact heightfield",
                                       "erode",
                                       "distance field",
                                       "regions",
                                       "contours",
                                       "polygon mesh",
                                       "",
                                       "",
                                       "detail mesh",
                                       "Detour mesh data",
                                       "Detour mesh",
                                       "Detour query"};
  const int index = -code;
  // Zero and codes past the table give "?". One of them is -15, which both callers test for before
  // they come here.
  return index > 0 && index < static_cast<int>(sizeof kSteps / sizeof kSteps[0]) ? kSteps[index] : "?";
}

}  // namespace

// The query filter is made with each handle in reaperNavAdopt, so there is none to configure here.
NavMesh::NavMesh() : lib_(std::make_unique<Library>()) {}

// The JavaScript objects are out of reach of C++ destructors, so Clear has to free them through
// the handle.
NavMesh::~NavMesh() { Clear(); }

void NavMesh::Clear() {
  // This is read before the handle and the slot are reset. The generation moves on only when there
  // was a mesh to drop or this was the current one, so clearing an empty mesh does not look like a
  // change.
  const bool had = lib_->handle != 0 || CurrentSlot() == this;
  if (lib_->handle != 0) reaper_nav_free(lib_->handle);
  // Zero turns the queries below into early failures and makes a second Clear skip the free.
  lib_->handle = 0;
  boundsMin_ = boundsMax_ = Vec3::Zero();
  if (CurrentSlot() == this) CurrentSlot() = nullptr;
  if (had) ++GenerationCounter();
}

bool NavMesh::IsBuilt() const { return lib_->handle != 0; }

// Makes a mesh from tile bytes. They are copied during the call, so `tile` need not outlive it. On
// failure `why` names the cause and the handle stays as it was. Bounds, current slot and
// generation are not touched here.
bool NavMesh::LoadWithLibrary(std::span<const unsigned char> tile, std::string& why) {
  // Loading ends in reaperNavAdopt, which exists only after this call. Repeating it is harmless,
  // as it returns at once when the function is there.
  reaper_nav_setup();
  const int answer = reaper_nav_load(tile.data(), static_cast<int>(tile.size()));
  if (answer <= 0) {
    why = answer == -15 ? "the navigation library is not loaded in this page (window.RecastNavigation is missing)"
                        : StepName(answer);
    return false;
  }
  // The previous handle is overwritten, not freed, so a mesh still held must be cleared first.
  lib_->handle = answer;
  return true;
}

// The library's tile stays on its side: `tile` is left empty (baked files are made natively).
NavMeshBuildResult NavMesh::BuildWithLibrary(const NavBuildInput& in, std::vector<unsigned char>*) {
  reaper_nav_setup();
  const NavMeshBuildSettings& s = settings_;
  // Read by position as F(0) to F(14) in reaper_nav_build. The edge error is divided by the cell
  // size because Recast wants it in cells: 0.5 with cells of 0.25 becomes 2.
  const float floats[] = {in.bmin[0],
                          in.bmin[1],
                          in.bmin[2],
                          in.bmax[0],
                          in.bmax[1],
                          in.bmax[2],
                          in.cs,
                          in.ch,
                          s.agentMaxSlope,
                          s.maxEdgeError / in.cs,
                          s.detailSampleDistance,
                          s.detailSampleMaxError,
                          s.agentHeight,
                          s.agentRadius,
                          s.agentMaxClimb};
  // Read as I(0) to I(7). The edge length is also turned into cells, and the cast drops the
  // fraction: 1.1 with cells of 0.25 is 4.4 and becomes 4.
  const int ints[] = {in.width,          in.height,    in.walkableHeight, in.walkableClimb,
                      in.walkableRadius, in.minRegion, in.mergeRegion,    static_cast<int>(s.maxEdgeLength / in.cs)};
  // Carves of both kinds are flattened into one list, each led by a tag of 0 or 1 that tells the
  // reader its length. A cylinder takes 6 floats; a polygon takes 4 plus 3 for each corner, so 16
  // for four corners. Order is kept.
  std::vector<float> carves;
  for (const NavCarve& c : in.carves) {
    if (c.cylinder) {
      carves.insert(carves.end(), {0.0f, c.position[0], c.position[1], c.position[2], c.radius, c.top});
    } else {
      carves.insert(carves.end(), {1.0f, static_cast<float>(c.polygon.size() / 3), c.bottom, c.top});
      carves.insert(carves.end(), c.polygon.begin(), c.polygon.end());
    }
  }
  float bounds[6] = {};
  int polys = 0;
  // With no carves the pointer may be null, which does no harm because the count is then 0 and the
  // loop over them does not run.
  const int answer = reaper_nav_build(in.verts.data(), static_cast<int>(in.verts.size() / 3), in.tris.data(),
                                      static_cast<int>(in.tris.size() / 3), floats, ints, carves.data(),
                                      static_cast<int>(carves.size()), bounds, &polys);
  if (answer == -15)
    return Fail(NavMeshBuildStatus::RecastFailed,
                "the navigation library is not loaded in this page (window.RecastNavigation is missing)");
  // Ground that is wholly covered gets the status Empty, so callers can tell it from a step that
  // failed.
  if (answer == -9)
    return Fail(NavMeshBuildStatus::Empty, "nothing is walkable: obstacles and the agent radius of " +
                                               Num(s.agentRadius) + " cover all the ground");
  if (answer == -10) return Fail(NavMeshBuildStatus::RecastFailed, "the mesh has too many vertices; raise cellSize");
  if (answer <= 0)
    return Fail(NavMeshBuildStatus::RecastFailed, std::string("Recast step \"") + StepName(answer) + "\" failed");

  // The members change only from here on, once every failure has returned, so a failed build
  // leaves the handle, the bounds and the current slot alone.
  lib_->handle = answer;
  boundsMin_ = FromArray(bounds);
  boundsMax_ = FromArray(bounds + 3);
  CurrentSlot() = this;
  // The generation is raised last, when the handle, bounds and slot already describe the new mesh.
  ++GenerationCounter();
  NavMeshBuildResult result;
  result.polygonCount = polys;
  result.message = std::to_string(polys) + " polygons from " + std::to_string(in.surfaceCount) + " surfaces and " +
                   std::to_string(in.obstacleCount) + " obstacles";
  Log::Info("NavMesh: built " + result.message);
  return result;
}

// Returns 0 when no mesh is built, when the query fails and when no polygon lies in the box;
// `nearest` is to be used only with a non-zero result. The glue stores references as 32-bit words,
// so dtPolyRef has to be an unsigned int here.
dtPolyRef NavMesh::NearestPoly(const float* center, const float* halfExtents, float* nearest) const {
  if (lib_->handle == 0) return 0;
  dtPolyRef ref = 0;
  if (dtStatusFailed(reaper_nav_nearest(lib_->handle, center, halfExtents, nearest, &ref))) return 0;
  return ref;
}

// Finds the polygons from startRef towards endRef and returns their count, or 0 on failure.
// `polys` needs room for kMaxPathPolygons entries. If the corridor stops short, `end` is moved to
// the point of its last polygon closest to the wanted end, so a straight path can then be drawn
// inside the corridor.
int NavMesh::FindCorridor(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3& end, dtPolyRef* polys,
                          bool& reachesEnd, bool& truncated) const {
  reachesEnd = false;
  truncated = false;
  if (lib_->handle == 0) return 0;
  const float s[3] = {start.x, start.y, start.z};
  const float e[3] = {end.x, end.y, end.z};
  int count = 0;
  const dtStatus status = reaper_nav_find_path(lib_->handle, startRef, endRef, s, e, polys, kMaxPathPolygons, &count);
  if (dtStatusFailed(status) || count <= 0) return 0;
  reachesEnd = polys[count - 1] == endRef;
  if (!reachesEnd) {
    // A short corridor has two meanings: the search ran out of buffer or nodes and a further
    // search may get closer, or it finished and the end cannot be reached. Only the first sets
    // `truncated`.
    truncated = dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || dtStatusDetail(status, DT_OUT_OF_NODES);
    float closest[3];
    // If this query fails, `end` keeps the caller's value.
    if (dtStatusSucceed(reaper_nav_closest_on_poly(lib_->handle, polys[count - 1], e, closest, nullptr)))
      end = FromArray(closest);
  }
  return count;
}

// Paths within a single polygon also go through the library here, unlike natively, where the kept
// outlines answer them. The status is returned unchanged, so a caller can see from its detail bits
// that the corners did not all fit.
dtStatus NavMesh::StraightPath(const float* start, const float* end, const dtPolyRef* polys, int count, float* straight,
                               unsigned char* flags, dtPolyRef* refs, int& corners, int maxCorners) const {
  corners = 0;
  if (lib_->handle == 0) return DT_FAILURE;
  return reaper_nav_straight_path(lib_->handle, start, end, polys, count, straight, flags, refs, &corners, maxCorners);
}

dtStatus NavMesh::MoveAlongSurface(dtPolyRef startRef, const float* start, const float* end, float* result,
                                   dtPolyRef* visited, int& visitedCount, int maxVisited) const {
  visitedCount = 0;
  if (lib_->handle == 0) return DT_FAILURE;
  return reaper_nav_move_along(lib_->handle, startRef, start, end, result, visited, &visitedCount, maxVisited);
}

dtStatus NavMesh::PolyHeight(dtPolyRef ref, const float* pos, float& height) const {
  if (lib_->handle == 0) return DT_FAILURE;
  return reaper_nav_poly_height(lib_->handle, ref, pos, &height);
}

// Returns false when there is no mesh or the query fails, and `over` is then false too. `closest`
// may have been written even so.
bool NavMesh::ClosestOnPoly(dtPolyRef ref, const float* pos, float* closest, bool& over) const {
  over = false;
  if (lib_->handle == 0) return false;
  // An int stands between the glue and the bool because the glue writes four bytes.
  int isOver = 0;
  if (!dtStatusSucceed(reaper_nav_closest_on_poly(lib_->handle, ref, pos, closest, &isOver))) return false;
  over = isOver != 0;
  return true;
}

// The result tells whether the query ran, not whether the way is clear; that is read from `t`.
bool NavMesh::RaycastPolys(dtPolyRef startRef, const float* start, const float* end, float& t) const {
  if (lib_->handle == 0) return false;
  return !dtStatusFailed(reaper_nav_raycast(lib_->handle, startRef, start, end, &t));
}

}  // namespace reaper
