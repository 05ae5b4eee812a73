/*
 * Gives a world its navigation mesh, either loaded from a baked file or built from the placed
 * ground, and produces the bytes of such a file from a world template. Loading, building and
 * baking all take their numbers from Settings, so a change there reaches all three.
 */
#include "game/view/WorldNav.h"

#include <span>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

namespace reaper::WorldNav {

// The world's ground is flat and large (about 50 x 120 units): cells of a
// quarter unit keep the bake quick while paths still hug corners to within
// a hand's width. Characters are at most half a unit wide.
NavMeshBuildSettings Settings() {
  NavMeshBuildSettings s;
  // At 0.25 a ground of 50 x 120 units is 200 x 480 cells; halving the size would make four times
  // as many.
  s.cellSize = 0.25f;
  s.cellHeight = 0.05f;
  // A character half a unit wide has a radius of 0.25, which leaves 0.05 to spare at walls.
  s.agentRadius = 0.3f;
  s.maxEdgeLength = 24.0f;
  return s;
}

std::string BakedPath(std::string_view world) { return "Nav/" + std::string(world) + ".navmesh"; }

NavMeshBuildResult LoadOrBake(NavMesh& mesh, Scene& scene, std::string_view world) {
  const std::string path = BakedPath(world);
  if (auto bytes = Resources::LoadBytes(path)) {
    // The span only borrows the bytes, which are freed when this if statement ends.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    NavMeshBuildResult loaded = mesh.Load(scene, Settings(), std::span(data, bytes->size()));
    if (loaded.Ok()) {
      Log::Info("WorldView: navigation mesh loaded from " + path + ", " + std::to_string(loaded.polygonCount) +
                " polygons");
      return loaded;
    }
    Log::Warning("WorldView: the baked navigation mesh " + path + " is not used (" + loaded.message +
                 "); baking the ground now");
  } else {
    Log::Warning("WorldView: there is no baked navigation mesh " + path + "; baking the ground now");
  }
  // Reached both when the file is absent and when its load was refused; the same mesh object is
  // then built afresh.
  NavMeshBuildResult built = mesh.Build(scene, Settings());
  if (built.Ok())
    Log::Info("WorldView: navigation mesh baked, " + std::to_string(built.polygonCount) + " polygons");
  else
    Log::Error("WorldView: the world's ground could not be baked (" + built.message + "); characters will stand still");
  return built;
}

bool BakeTemplate(Scene& scene, std::string_view world, std::vector<unsigned char>& file, std::string& why) {
  file.clear();
  const std::string path = "Prefab/World/" + std::string(world);
  auto source = Resources::LoadTemplate(path);
  if (!source) {
    why = "there is no template " + path;
    return false;
  }
  GameObject* go = scene.Instantiate(*source);
  if (!go) {
    why = "the template " + path + " cannot be built";
    return false;
  }
  NavMesh mesh;
  const NavMeshBuildResult result = mesh.Bake(scene, Settings(), file);
  // Destroyed before the result is checked, so a failed bake also leaves the scene without the
  // world's objects.
  scene.DestroyImmediate(*go);
  if (!result.Ok()) {
    why = "its ground does not bake: " + result.message;
    return false;
  }
  return true;
}

}  // namespace reaper::WorldNav
