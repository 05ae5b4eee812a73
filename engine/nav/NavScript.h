#pragma once

#include <DetourNavMesh.h>
#include <DetourStatus.h>

#include "engine/nav/NavMesh.h"

// The browser build's Recast/Detour: the library's own WebAssembly build,
// loaded by the page beside the game (window.RecastNavigation) and called
// through JavaScript. Each built mesh lives there under a handle.
namespace reaper {

struct NavMesh::Library {
  int handle = 0;  // 0: no mesh
};

namespace navscript {
// Detour's moveAlongSurface from `startRef`: the reached point into `result`,
// the polygons walked through into `visited` (up to `maxVisited`).
dtStatus MoveAlongSurface(int handle, dtPolyRef startRef, const float* start, const float* end, float* result,
                          dtPolyRef* visited, int& visitedCount, int maxVisited);
// The mesh's height at `pos` on polygon `ref`.
dtStatus PolyHeight(int handle, dtPolyRef ref, const float* pos, float& height);
}  // namespace navscript

}  // namespace reaper
