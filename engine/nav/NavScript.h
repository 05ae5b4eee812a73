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

}  // namespace reaper
