/*
 * Keeps the mesh, name and origin flag of one drawable in step, and reads its look from a
 * template. Both mesh setters replace all three together. The mesh pointer is borrowed, so whoever
 * supplied the triangles must keep them alive while it is set.
 */
#include "engine/render/MeshRenderer.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/render/RenderJson.h"
#include "engine/render/SpriteLibrary.h"

namespace reaper {

void MeshRenderer::SetMeshData(const MeshData* mesh, std::string name) {
  meshName_ = std::move(name);
  mesh_ = mesh;
  fromModel_ = true;
}

void MeshRenderer::SetMesh(std::string_view name) {
  fromModel_ = false;
  meshName_ = std::string(name);
  mesh_ = MeshData::Primitive(name);
  if (!mesh_) {
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(meshName_).second) {
      Log::Warning("MeshRenderer: no mesh named \"" + meshName_ +
                   "\"; drawing a magenta box in its place. Known shapes: Box, Sphere, Cylinder, Cone, Capsule, "
                   "Plane, Quad");
    }
  }
}

void MeshRenderer::Read(const nlohmann::json& properties) {
  std::string mesh = meshName_;
  RenderJson::ReadString(properties, "mesh", mesh, "MeshRenderer");
  // Only a changed name looks the shape up again, so a template without "mesh" leaves triangles
  // given through SetMeshData in place.
  if (mesh != meshName_) SetMesh(mesh);
  RenderJson::ReadColor(properties, "color", color_, "MeshRenderer");
  RenderJson::ReadBool(properties, "lit", lit_, "MeshRenderer");
  std::string texture;
  RenderJson::ReadString(properties, "texture", texture, "MeshRenderer");
  if (!texture.empty()) texture_ = &SpriteLibrary::Get(texture);
  float tile = tile_;
  RenderJson::ReadFloat(properties, "tile", tile, "MeshRenderer");
  // Goes through the setter for its lower limit: a tile of 0 becomes 0.01.
  SetTile(tile);
  RenderJson::ReadColor(properties, "rim", rim_, "MeshRenderer");
}

}  // namespace reaper
