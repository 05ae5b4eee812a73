// The model loader on any file, read both as a .gltf text and as a binary
// .glb (the first byte picks which); a model it accepts is walked whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/GltfLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace reaper;
  fuzz::QuietLog();
  if (size == 0) return 0;
  static const std::filesystem::path dir = fuzz::ScratchFolder("model");
  const std::filesystem::path file = dir / ((data[0] & 1) ? "model.glb" : "model.gltf");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
  ModelData model;
  std::string error;
  if (!GltfLoader::Load(file, model, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const ModelNode& node : model.nodes) {
    if (node.parent >= static_cast<int>(model.nodes.size())) std::abort();
    for (int child : node.children)
      if (child < 0 || child >= static_cast<int>(model.nodes.size())) std::abort();
  }
  return 0;
}
