#include "engine/render/ModelData.h"

namespace reaper {

int ModelData::FindNode(const std::string& name) const {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

void ModelData::MergeParts() {
  parts = {};
  std::vector<int> withMesh;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const int mesh = nodes[i].mesh;
    if (mesh < 0 || static_cast<std::size_t>(mesh) >= meshes.size()) continue;
    if (meshes[static_cast<std::size_t>(mesh)].data.translucent) return;
    withMesh.push_back(static_cast<int>(i));
  }
  if (withMesh.size() < 2 || withMesh.size() > static_cast<std::size_t>(ModelParts::kMax)) return;
  std::size_t total = 0;
  for (int node : withMesh)
    total += meshes[static_cast<std::size_t>(nodes[static_cast<std::size_t>(node)].mesh)].data.vertices.size();
  parts.mesh.vertices.reserve(total);
  parts.mesh.parts.reserve(total);
  for (std::size_t p = 0; p < withMesh.size(); ++p) {
    const MeshData& m = meshes[static_cast<std::size_t>(nodes[static_cast<std::size_t>(withMesh[p])].mesh)].data;
    parts.nodes.push_back(withMesh[p]);
    parts.meshes.push_back(&m);
    parts.mesh.vertices.insert(parts.mesh.vertices.end(), m.vertices.begin(), m.vertices.end());
    parts.mesh.parts.insert(parts.mesh.parts.end(), m.vertices.size(), static_cast<std::uint8_t>(p));
  }
  // The bounds of the parts as the file places them: only a rough size, as
  // the parts move (the renderer culls and sorts by the parts' own bounds).
  parts.mesh.ComputeBounds();
}

}  // namespace reaper
