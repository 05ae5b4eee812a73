#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace reaper {

class Scene;

// The navigation mesh of a world. Its ground never changes once the world is
// placed, so the mesh is baked when the assets are built (tools/nav_bake
// writes assets/Nav/<world>.navmesh for every template of Prefab/World) and
// loaded at start; a missing, damaged or stale file is baked at load instead.
namespace WorldNav {
// How every world's ground is voxelised.
NavMeshBuildSettings Settings();
// The baked file of world template `world` ("World1"): "Nav/World1.navmesh".
std::string BakedPath(std::string_view world);
// Makes `mesh` the mesh of `scene`, which holds world `world`: the baked file
// when it was baked from this ground, else a bake now (with a warning that
// says why). Logs the outcome; the result is the load's or the bake's.
NavMeshBuildResult LoadOrBake(NavMesh& mesh, Scene& scene, std::string_view world);
// Bakes world template `world` placed alone at the origin of the empty
// `scene`, as the game places it, into the bytes of its baked file; the
// world's objects are destroyed again. False (with `why`) when the template
// is missing or its ground does not bake.
bool BakeTemplate(Scene& scene, std::string_view world, std::vector<unsigned char>& file, std::string& why);
}  // namespace WorldNav

}  // namespace reaper
