#pragma once

#include <string_view>

#include "engine/render/ModelData.h"

namespace reaper::ModelLibrary {

// The model at a resource path ("Models/people_01"; ".gltf" or ".glb" may be
// left off), loaded once and kept for the process, so its meshes' addresses
// stay valid for the renderer. nullptr when the file is missing or damaged:
// one warning per path names the file and the reason.
const ModelData* Get(std::string_view path);

// Forgets every model (tests that change the resources root). Only safe when
// nothing draws a model any more.
void Clear();

}  // namespace reaper::ModelLibrary
