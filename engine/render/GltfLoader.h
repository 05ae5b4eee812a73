#pragma once

#include <filesystem>
#include <string>

#include "engine/render/ModelData.h"

namespace reaper::GltfLoader {

// Reads a glTF 2.0 file (.gltf with embedded or neighbouring buffers, or a
// binary .glb): every node with its name, placement and children, triangle
// meshes with positions and normals (faces without normals get flat ones),
// and the materials' base colour, emissive colour and blend mode. Textures,
// skins and animations in the file are ignored.
//
// False with `error` saying why when the file is missing, damaged or holds
// something we cannot draw (points, lines, an accessor out of its buffer);
// `out` is then left empty.
bool Load(const std::filesystem::path& file, ModelData& out, std::string& error);

}  // namespace reaper::GltfLoader
