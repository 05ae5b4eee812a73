#include "engine/nav/NavCorridor.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/nav/NavMesh.h"

// Detour's path corridor over the mesh's queries: the straight path through
// the polygons ahead, and a move along the surface whose walked polygons
// replace the corridor's start. The library's WebAssembly build offers the
// queries but not the corridor; natively the same code keeps both builds'
// walks alike.
namespace reaper {
namespace {
// Corners closer than this to the position (world units, across) are where the agent already is.
constexpr float kNearCorner = 0.01f;
// Polygons one move may walk through.
constexpr int kMaxVisited = 16;
}  // namespace

NavCorridor::NavCorridor(int maxPolygons) {
  state_.maxPath = std::max(1, maxPolygons);
  state_.path.reserve(static_cast<std::size_t>(state_.maxPath));
}

void NavCorridor::Reset(dtPolyRef ref, const float* pos) {
  state_.path.assign(1, ref);
  std::memcpy(state_.pos, pos, sizeof state_.pos);
  std::memcpy(state_.target, pos, sizeof state_.target);
  state_.posInside = false;
  state_.targetInside = false;
}

void NavCorridor::SetCorridor(const float* target, const dtPolyRef* polys, int count) {
  const int n = std::clamp(count, 0, state_.maxPath);
  // The position stays where it is: still inside if it starts the same polygon.
  state_.posInside = state_.posInside && n > 0 && !state_.path.empty() && polys[0] == state_.path[0];
  state_.path.assign(polys, polys + n);
  std::memcpy(state_.target, target, sizeof state_.target);
  state_.targetInside = false;
}

void NavCorridor::SetTarget(const float* target, bool over) {
  if (state_.path.empty()) return;
  std::memcpy(state_.target, target, sizeof state_.target);
  state_.targetInside = over;
}

bool NavCorridor::MoveTarget(const NavMesh& mesh, const float* pos, float maxHeightOff) {
  State& s = state_;
  if (s.path.empty()) return false;
  float result[3];
  dtPolyRef visited[kMaxVisited];
  int nvisited = 0;
  const dtStatus status = mesh.MoveAlongSurface(s.path.back(), s.target, pos, result, visited, nvisited, kMaxVisited);
  if (!dtStatusSucceed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || nvisited == 0) return false;
  // Inside a polygon the slide ends on `pos` itself; anywhere else it was stopped.
  if (result[0] != pos[0] || result[2] != pos[2]) return false;
  float h = 0.0f;
  if (!dtStatusSucceed(mesh.PolyHeight(visited[nvisited - 1], pos, h)) || !(std::abs(pos[1] - h) <= maxHeightOff))
    return false;

  // The first polygon of the corridor that the slide passed: the corridor is
  // cut after it and goes on through the polygons slid through after it.
  int keep = -1, from = -1;
  for (int i = 0; i < static_cast<int>(s.path.size()) && keep < 0; ++i) {
    for (int j = 0; j < nvisited; ++j) {
      if (s.path[static_cast<std::size_t>(i)] == visited[j]) {
        keep = i + 1;
        from = j + 1;
        break;
      }
    }
  }
  if (keep < 0 || keep + (nvisited - from) > s.maxPath) return false;
  s.path.resize(static_cast<std::size_t>(keep));
  s.path.insert(s.path.end(), visited + from, visited + nvisited);
  s.target[0] = pos[0];
  s.target[1] = h;
  s.target[2] = pos[2];
  s.targetInside = false;
  return true;
}

int NavCorridor::FindCorners(const NavMesh& mesh, float* corners, unsigned char* flags, dtPolyRef* refs,
                             int maxCorners) {
  State& s = state_;
  if (s.path.empty()) return 0;
  int n = 0;
  if (s.path.size() == 1 && s.posInside && s.targetInside && maxCorners >= 2) {
    // One polygon holding both ends (a follower close behind its leader):
    // Detour's straight path is the start and the end, merged when they are
    // the same point, without asking the mesh.
    dtVcopy(corners, s.pos);
    flags[0] = DT_STRAIGHTPATH_START;
    refs[0] = s.path[0];
    n = 1;
    if (dtVequal(corners, s.target)) {
      flags[0] = DT_STRAIGHTPATH_END;
      refs[0] = 0;
    } else {
      dtVcopy(corners + 3, s.target);
      flags[1] = DT_STRAIGHTPATH_END;
      refs[1] = 0;
      n = 2;
    }
  } else {
    mesh.StraightPath(s.pos, s.target, s.path.data(), static_cast<int>(s.path.size()), corners, flags, refs, n,
                      maxCorners);
  }
  // Leading corners the agent stands on are no turn ahead of it.
  int skip = 0;
  while (skip < n && !(flags[skip] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) {
    const float dx = corners[3 * skip] - s.pos[0];
    const float dz = corners[3 * skip + 2] - s.pos[2];
    if (dx * dx + dz * dz > kNearCorner * kNearCorner) break;
    ++skip;
  }
  if (skip > 0) {
    n -= skip;
    std::memmove(corners, corners + 3 * skip, sizeof(float) * 3 * static_cast<std::size_t>(n));
    std::memmove(flags, flags + skip, static_cast<std::size_t>(n));
    std::memmove(refs, refs + skip, sizeof(dtPolyRef) * static_cast<std::size_t>(n));
  }
  // Nothing past an off-mesh link: it is taken on its own.
  for (int i = 0; i < n; ++i) {
    if (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
      n = i + 1;
      break;
    }
  }
  return n;
}

bool NavCorridor::MovePosition(const NavMesh& mesh, const float* pos) {
  State& s = state_;
  if (s.path.empty()) return false;
  // A move that ends over the polygon it starts on: the walk along the surface
  // would reach `pos` itself and keep the polygons; only the height is new,
  // the same one that walk would look up.
  float onPoly[3];
  bool over = false;
  if (mesh.ClosestOnPoly(s.path[0], pos, onPoly, over) && over) {
    s.pos[0] = pos[0];
    s.pos[1] = onPoly[1];
    s.pos[2] = pos[2];
    s.posInside = true;
    return true;
  }
  float result[3];
  dtPolyRef visited[kMaxVisited];
  int nvisited = 0;
  const dtStatus status = mesh.MoveAlongSurface(s.path[0], s.pos, pos, result, visited, nvisited, kMaxVisited);
  if (!dtStatusSucceed(status)) return false;

  // The walk ended in a polygon the corridor holds: what lies before it in the
  // corridor is behind the agent, and the polygons walked (last first) lead to it.
  int furthestPath = -1, furthestVisited = -1;
  for (int i = static_cast<int>(s.path.size()) - 1; i >= 0 && furthestPath < 0; --i) {
    for (int j = nvisited - 1; j >= 0; --j) {
      if (s.path[static_cast<std::size_t>(i)] == visited[j]) {
        furthestPath = i;
        furthestVisited = j;
        break;
      }
    }
  }
  if (furthestPath >= 0) {
    const int walked = nvisited - furthestVisited;
    std::vector<dtPolyRef>& path = s.path;
    path.erase(path.begin(), path.begin() + furthestPath + 1);
    const int room = s.maxPath - walked;
    if (static_cast<int>(path.size()) > room) {
      path.resize(static_cast<std::size_t>(std::max(0, room)));
      s.targetInside = false;  // the target's polygon was cut off
    }
    for (int i = 0; i < walked; ++i) path.insert(path.begin() + i, visited[nvisited - 1 - i]);
  }

  // Off the polygon (on its very edge) the height stays as it was, as
  // Detour's corridor keeps it.
  float h = s.pos[1];
  if (!dtStatusSucceed(mesh.PolyHeight(s.path[0], result, h))) h = s.pos[1];
  result[1] = h;
  std::memcpy(s.pos, result, sizeof s.pos);
  s.posInside = false;  // on the polygon, maybe on its very edge
  return true;
}

}  // namespace reaper
