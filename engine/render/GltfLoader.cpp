/*
 * Turns a glTF file into a ModelData in one pass from Load downwards. Load picks the text or
 * binary parser, then Convert reads materials first, because ReadMesh bakes their colours into the
 * vertices, then meshes, then nodes, and finally links parents and collects roots. Vertex and
 * index data is reached through ViewAccessor, which checks an accessor before anything is read
 * from it. The first failure fills the shared error string and returns false up the chain, and
 * Load then empties the half-built result.
 */
#include "engine/render/GltfLoader.h"

// tinygltf is one header; this file holds its implementation. Images are not
// decoded (the models are coloured by material), so stb_image stays out.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace reaper::GltfLoader {
namespace {

// Claims success without reading the pixels, so a file that carries textures still loads. The
// parser would otherwise have no way to handle its images.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;
}

// The bytes of one accessor element, checked against its buffer.
struct AccessorView {
  // Points into the parsed model's own buffer, so the view is usable only while that model lives
  // and its buffers stay unchanged.
  const unsigned char* data = nullptr;
  // Bytes from the start of one element to the start of the next; larger than the element when
  // attributes are interleaved.
  std::size_t stride = 0;
  std::size_t count = 0;
  int componentType = 0;
  int components = 0;
};

// Resolves accessor to buffer view to buffer, testing each index before it is followed. The view
// is filled in only on success, so callers must not use it after false.
bool ViewAccessor(const tinygltf::Model& model, int index, AccessorView& view, std::string& error) {
  if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
    error = "accessor " + std::to_string(index) + " does not exist";
    return false;
  }
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
  if (a.sparse.isSparse) {
    error = "accessor " + std::to_string(index) + " is sparse, which is not supported";
    return false;
  }
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) {
    error = "accessor " + std::to_string(index) + " has no buffer view";
    return false;
  }
  const tinygltf::BufferView& bv = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (bv.buffer < 0 || bv.buffer >= static_cast<int>(model.buffers.size())) {
    error = "buffer view " + std::to_string(a.bufferView) + " names a missing buffer";
    return false;
  }
  const std::vector<unsigned char>& bytes = model.buffers[static_cast<std::size_t>(bv.buffer)].data;
  const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
  if (componentSize <= 0 || components <= 0) {
    error = "accessor " + std::to_string(index) + " has an unknown element type";
    return false;
  }
  const std::size_t elementSize = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
  // A stride of zero in the buffer view means tightly packed elements, so the element size takes
  // its place: 12 bytes for a float triple.
  const std::size_t stride = bv.byteStride ? bv.byteStride : elementSize;
  const std::size_t start = bv.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a full stride. Three float triples interleaved
  // at a stride of 24 span 24 * 2 + 12 = 60 bytes, where 72 could wrongly refuse a tight buffer.
  // An empty accessor is handled apart because count - 1 would wrap around.
  const std::size_t span = a.count ? stride * (a.count - 1) + elementSize : 0;
  if (stride < elementSize || bv.byteOffset + bv.byteLength > bytes.size() || start + span > bytes.size() ||
      a.byteOffset + span > bv.byteLength) {
    error = "accessor " + std::to_string(index) + " reaches past the end of its buffer";
    return false;
  }
  view.data = bytes.data() + start;
  view.stride = stride;
  view.count = a.count;
  view.componentType = a.componentType;
  view.components = components;
  return true;
}

// Replaces the contents of `out` with the accessor's triples. On failure `out` may already be
// resized and partly filled, so its contents mean nothing then.
bool ReadVec3s(const tinygltf::Model& model, int index, std::vector<Vec3>& out, std::string& error) {
  AccessorView v;
  if (!ViewAccessor(model, index, v, error)) return false;
  if (v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || v.components != 3) {
    error = "accessor " + std::to_string(index) + " is not a list of float triples";
    return false;
  }
  out.resize(v.count);
  for (std::size_t i = 0; i < v.count; ++i) {
    float f[3];
    // Copied rather than read through a float pointer, since the bytes in the buffer need not be
    // aligned for float.
    std::memcpy(f, v.data + i * v.stride, sizeof f);
    // One NaN or infinity would spread into the face normals and the mesh bounds, so the whole
    // file is refused here.
    if (!std::isfinite(f[0]) || !std::isfinite(f[1]) || !std::isfinite(f[2])) {
      error = "accessor " + std::to_string(index) + " holds a number that is not finite";
      return false;
    }
    out[i] = {f[0], f[1], f[2]};
  }
  return true;
}

// Widens 8, 16 and 32 bit indices to 32 bits, so ReadMesh deals with one type. Values are not
// compared with the vertex count here; ReadMesh does that.
bool ReadIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out, std::string& error) {
  AccessorView v;
  if (!ViewAccessor(model, index, v, error)) return false;
  if (v.components != 1) {
    error = "index accessor " + std::to_string(index) + " is not scalar";
    return false;
  }
  out.resize(v.count);
  for (std::size_t i = 0; i < v.count; ++i) {
    const unsigned char* p = v.data + i * v.stride;
    switch (v.componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        out[i] = *p;
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t s;
        std::memcpy(&s, p, sizeof s);
        out[i] = s;
        break;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        std::memcpy(&out[i], p, sizeof(std::uint32_t));
        break;
      default:
        error = "index accessor " + std::to_string(index) + " is not of unsigned integers";
        return false;
    }
  }
  return true;
}

// A colour list of unexpected length is passed over, leaving the defaults of ModelMaterial: white,
// with no light of its own.
ModelMaterial ReadMaterial(const tinygltf::Material& m) {
  ModelMaterial out;
  out.name = m.name;
  const auto& c = m.pbrMetallicRoughness.baseColorFactor;
  if (c.size() == 4)
    out.baseColor = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                     static_cast<float>(c[3])};
  if (m.emissiveFactor.size() == 3)
    out.emissive = {static_cast<float>(m.emissiveFactor[0]), static_cast<float>(m.emissiveFactor[1]),
                    static_cast<float>(m.emissiveFactor[2])};
  out.blend = m.alphaMode == "BLEND";
  // ReadMesh judges translucency by alpha alone, so a leftover alpha of 0.3 on an opaque material
  // would send the mesh to the transparent pass.
  if (!out.blend) out.baseColor.a = 1.0f;  // opaque and masked surfaces draw solid
  return out;
}

// Merges all primitives of a mesh into one unindexed triangle list, appending to `out`, which must
// therefore start empty. The three working vectors are shared between primitives to reuse their
// memory. Materials must already be converted.
bool ReadMesh(const tinygltf::Model& model, const tinygltf::Mesh& mesh, const std::vector<ModelMaterial>& materials,
              ModelMesh& out, std::string& error) {
  out.name = mesh.name;
  std::vector<Vec3> positions, normals;
  std::vector<std::uint32_t> indices;
  for (const tinygltf::Primitive& p : mesh.primitives) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) {
      error = "mesh \"" + mesh.name + "\" has a primitive that is not a triangle list";
      return false;
    }
    const auto pos = p.attributes.find("POSITION");
    if (pos == p.attributes.end()) {
      error = "mesh \"" + mesh.name + "\" has a primitive without positions";
      return false;
    }
    if (!ReadVec3s(model, pos->second, positions, error)) return false;
    // Emptied for each primitive, because an empty list is what selects flat normals below;
    // without this, the normals of the previous primitive would be applied to this one.
    normals.clear();
    const auto nrm = p.attributes.find("NORMAL");
    if (nrm != p.attributes.end()) {
      if (!ReadVec3s(model, nrm->second, normals, error)) return false;
      // One index addresses both lists, so they must be equally long. This also lets the range
      // check on positions cover the normals.
      if (normals.size() != positions.size()) {
        error = "mesh \"" + mesh.name + "\" has " + std::to_string(normals.size()) + " normals for " +
                std::to_string(positions.size()) + " positions";
        return false;
      }
    }
    if (p.indices >= 0) {
      if (!ReadIndices(model, p.indices, indices, error)) return false;
    } else {
      // Without an index accessor the vertices are used in stored order, so the indices become 0,
      // 1, 2 and so on.
      indices.resize(positions.size());
      for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);
    }
    // The loop below takes three indices at a time and would read past the end of a list of, say,
    // seven.
    if (indices.size() % 3 != 0) {
      error = "mesh \"" + mesh.name + "\" has a triangle list whose length is not a multiple of three";
      return false;
    }
    if (p.material >= static_cast<int>(materials.size())) {
      error = "mesh \"" + mesh.name + "\" uses material " + std::to_string(p.material) + ", which does not exist";
      return false;
    }
    // A negative index means the primitive names no material, and a default white one is used. The
    // negative value is still recorded in the mesh's material list, keeping one entry per
    // primitive.
    const ModelMaterial material = p.material >= 0 ? materials[static_cast<std::size_t>(p.material)] : ModelMaterial{};
    out.materials.push_back(p.material);
    for (std::size_t t = 0; t < indices.size(); t += 3) {
      for (std::size_t k = 0; k < 3; ++k) {
        if (indices[t + k] >= positions.size()) {
          error = "mesh \"" + mesh.name + "\" has an index past its " + std::to_string(positions.size()) + " vertices";
          return false;
        }
      }
      // Shared vertices are copied out for each corner, so an indexed square of 4 vertices and 6
      // indices becomes 6 vertices.
      const Vec3 a = positions[indices[t]], b = positions[indices[t + 1]], c = positions[indices[t + 2]];
      const Vec3 face = Vec3::Cross(b - a, c - a).Normalized();
      for (std::size_t k = 0; k < 3; ++k) {
        MeshVertex v;
        v.position = positions[indices[t + k]];
        v.normal = normals.empty() ? face : normals[indices[t + k]].Normalized();
        v.color = material.baseColor;
        v.emissive = material.emissive;
        out.data.vertices.push_back(v);
      }
    }
    // Set once and not cleared by later primitives: a single see-through surface moves the whole
    // mesh to the transparent pass, since it draws in one call.
    if (material.baseColor.a < 1.0f) out.data.translucent = true;
  }
  // Must follow the last primitive, as the bounds are taken from the finished vertex list.
  out.data.ComputeBounds();
  return true;
}

// A rotation from the upper 3x3 of a matrix whose columns have unit length.
Quat FromBasis(const double m[3][3]) {
  // m[c][r]: column c, row r.
  const double trace = m[0][0] + m[1][1] + m[2][2];
  // Each branch solves for one component first and divides by s, four times that component.
  // Picking the branch by the trace or the largest diagonal entry keeps s well away from zero. The
  // identity has trace 3, so s = 4, w = 1 and the rest are 0. A half turn about X has diagonal 1,
  // -1, -1 and trace -1; the second branch gives s = 4, x = 1 and w = 0.
  double x, y, z, w;
  if (trace > 0) {
    const double s = std::sqrt(trace + 1.0) * 2;
    w = 0.25 * s;
    x = (m[1][2] - m[2][1]) / s;
    y = (m[2][0] - m[0][2]) / s;
    z = (m[0][1] - m[1][0]) / s;
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    const double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2;
    w = (m[1][2] - m[2][1]) / s;
    x = 0.25 * s;
    y = (m[1][0] + m[0][1]) / s;
    z = (m[2][0] + m[0][2]) / s;
  } else if (m[1][1] > m[2][2]) {
    const double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2;
    w = (m[2][0] - m[0][2]) / s;
    x = (m[1][0] + m[0][1]) / s;
    y = 0.25 * s;
    z = (m[2][1] + m[1][2]) / s;
  } else {
    const double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2;
    w = (m[0][1] - m[1][0]) / s;
    x = (m[2][0] + m[0][2]) / s;
    y = (m[2][1] + m[1][2]) / s;
    z = 0.25 * s;
  }
  return Quat{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)}.Normalized();
}

// A full matrix takes precedence over separate translation, rotation and scale. Parts that the
// node does not give keep the defaults of ModelNode, which place it exactly on its parent.
void ReadPlacement(const tinygltf::Node& n, ModelNode& out) {
  if (n.matrix.size() == 16) {
    // Column-major; split into translation, scale and rotation (no shear).
    const std::vector<double>& m = n.matrix;
    // In column-major order the fourth column, elements 12 to 14, holds the translation.
    out.translation = {static_cast<float>(m[12]), static_cast<float>(m[13]), static_cast<float>(m[14])};
    double basis[3][3];
    double scale[3];
    for (int c = 0; c < 3; ++c) {
      scale[c] = std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2]);
      // Dividing by the length leaves a unit column, as FromBasis requires: (0, 2, 0) gives scale
      // 2 and axis (0, 1, 0). A column of length zero has no direction, so the matching coordinate
      // axis stands in and the division by zero is avoided.
      for (int r = 0; r < 3; ++r) basis[c][r] = scale[c] > 0 ? m[c * 4 + r] / scale[c] : (c == r ? 1.0 : 0.0);
    }
    out.scale = {static_cast<float>(scale[0]), static_cast<float>(scale[1]), static_cast<float>(scale[2])};
    out.rotation = FromBasis(basis);
    return;
  }
  if (n.translation.size() == 3)
    out.translation = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                       static_cast<float>(n.translation[2])};
  // glTF stores quaternions as x, y, z, w, the same order the Quat is built in here.
  if (n.rotation.size() == 4)
    out.rotation = Quat{static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                        static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])}
                       .Normalized();
  if (n.scale.size() == 3)
    out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
}

// Nodes take two passes: the first fills in each node, the second links them, because a child may
// stand before or after its parent in the file. Indices in the result equal those in the file.
bool Convert(const tinygltf::Model& model, ModelData& out, std::string& error) {
  for (const tinygltf::Material& m : model.materials) out.materials.push_back(ReadMaterial(m));
  out.meshes.resize(model.meshes.size());
  for (std::size_t i = 0; i < model.meshes.size(); ++i)
    if (!ReadMesh(model, model.meshes[i], out.materials, out.meshes[i], error)) return false;

  const int count = static_cast<int>(model.nodes.size());
  out.nodes.resize(model.nodes.size());
  for (int i = 0; i < count; ++i) {
    const tinygltf::Node& n = model.nodes[static_cast<std::size_t>(i)];
    ModelNode& node = out.nodes[static_cast<std::size_t>(i)];
    node.name = n.name.empty() ? "node" + std::to_string(i) : n.name;
    ReadPlacement(n, node);
    // Only the upper end is tested, since a negative index is valid and marks a node without a
    // mesh.
    if (n.mesh >= static_cast<int>(model.meshes.size())) {
      error = "node \"" + node.name + "\" uses mesh " + std::to_string(n.mesh) + ", which does not exist";
      return false;
    }
    node.mesh = n.mesh;
  }
  for (int i = 0; i < count; ++i) {
    for (int child : model.nodes[static_cast<std::size_t>(i)].children) {
      // A parent already set means the child was listed before, by another node or twice by this
      // one. Refusing it keeps a single parent per node, which the walk upwards below relies on.
      if (child < 0 || child >= count || child == i || out.nodes[static_cast<std::size_t>(child)].parent >= 0) {
        error = "node \"" + out.nodes[static_cast<std::size_t>(i)].name + "\" has a child " + std::to_string(child) +
                " that is missing, itself or another node's child";
        return false;
      }
      out.nodes[static_cast<std::size_t>(child)].parent = i;
      out.nodes[static_cast<std::size_t>(i)].children.push_back(child);
    }
  }
  // Every node must reach a root: a loop (a child of its own descendant) never does.
  for (int i = 0; i < count; ++i) {
    // A chain without a loop visits at most `count` nodes, so one step more proves a loop. With
    // two nodes that are each other's child, the third step exceeds 2 and the file is refused.
    int steps = 0;
    for (int p = i; p >= 0; p = out.nodes[static_cast<std::size_t>(p)].parent) {
      if (++steps > count) {
        error = "the node tree has a loop through \"" + out.nodes[static_cast<std::size_t>(i)].name + "\"";
        return false;
      }
    }
    if (out.nodes[static_cast<std::size_t>(i)].parent < 0) out.roots.push_back(i);
  }
  return true;
}

}  // namespace

bool Load(const std::filesystem::path& file, ModelData& out, std::string& error) {
  out = {};
  std::error_code ec;
  // The overload with an error code does not throw on a failed query; such a path is simply
  // reported as missing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no such file";
    return false;
  }
  tinygltf::TinyGLTF loader;
  // Must be set before loading starts, as images are handed to the callback during the parse.
  loader.SetImageLoader(SkipImage, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  // Exactly ".glb" selects the binary parser; any other extension is parsed as JSON text.
  const bool binary = file.extension() == ".glb";
  const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file.string())
                         : loader.LoadASCIIFromFile(&model, &err, &warn, file.string());
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    // Trailing line breaks have been trimmed so the parser's message fits inside a one-line log
    // entry; an empty one gets a general text.
    error = err.empty() ? "not a glTF 2.0 file" : err;
    return false;
  }
  if (!Convert(model, out, error)) {
    // Convert may have added materials, meshes and nodes before it failed, and callers are
    // promised an empty result.
    out = {};
    return false;
  }
  return true;
}

}  // namespace reaper::GltfLoader
