/*
 * Loads models on first request and hands out pointers to the cached copies. A path is looked up
 * in the cache first, then checked, located, parsed and merged, and the outcome is stored whether
 * it worked or not.
 */
#include "engine/render/ModelLibrary.h"

#include <map>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/GltfLoader.h"
#include "engine/scene/Resources.h"

namespace reaper::ModelLibrary {
namespace {

// nullptr entries remember paths that failed, so each is reported once.
std::map<std::string, std::unique_ptr<ModelData>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<ModelData>, std::less<>> cache;
  return cache;
}

}  // namespace

const ModelData* Get(std::string_view path) {
  auto& cache = Cache();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second.get();
  std::unique_ptr<ModelData> model;
  std::string error;
  if (!Resources::IsSafePath(path)) {
    error = "the path leaves the assets folder";
  } else if (auto file = Resources::Locate(path, {".gltf", ".glb"})) {
    model = std::make_unique<ModelData>();
    if (GltfLoader::Load(*file, *model, error))
      model->MergeParts();
    else
      model.reset();
  } else {
    error = "no .gltf or .glb file there";
  }
  if (!model)
    Log::Warning("model \"" + std::string(path) + "\" cannot be loaded (" + error + "); drawing a placeholder");
  // The map owns each model through a unique_ptr, so moving it in leaves the model, and the mesh
  // addresses its merged parts hold, where they were. The key is the path as given, so spellings
  // with and without the extension are separate entries.
  return cache.emplace(std::string(path), std::move(model)).first->second.get();
}

void Clear() { Cache().clear(); }

}  // namespace reaper::ModelLibrary
