#pragma once

#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/render/MeshData.h"
#include "engine/scene/Component.h"

namespace reaper {

struct SpriteAsset;

// Draws one of the built-in shapes (MeshData::Primitive), or a model's mesh,
// lit, in its colour times the mesh's own vertex colours, placed by its
// object's transform.
class MeshRenderer : public Component {
  REAPER_COMPONENT(MeshRenderer)

  // An unknown name logs one warning (once per name) and draws a magenta
  // box in its place.
  void SetMesh(std::string_view name);
  const std::string& MeshName() const { return meshName_; }
  // The shape to draw; nullptr when the name is unknown (placeholder).
  const MeshData* Mesh() const { return mesh_; }
  // Draws a mesh that is not a built-in shape (a model's node); `name` says
  // where it comes from. nullptr draws the placeholder box.
  void SetMeshData(const MeshData* mesh, std::string name);
  bool FromModel() const { return fromModel_; }
  // Drawn in the transparent pass: a colour or a vertex alpha below 1.
  bool Translucent() const { return color_.a < 1.0f || (mesh_ && mesh_->translucent); }

  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Without light the colour is drawn as is (markers, shadows on the ground).
  bool Lit() const { return lit_; }
  void SetLit(bool lit) { lit_ = lit; }

  // A ground material: a tiling picture laid flat over the mesh from above
  // (world x and z), one tile every `tile` world units, multiplied by the
  // colour. nullptr (the default) draws the plain colour. A missing or
  // damaged picture is the sprite library's magenta checker.
  const SpriteAsset* Texture() const { return texture_; }
  void SetTexture(const SpriteAsset* texture) { texture_ = texture; }
  float Tile() const { return tile_; }
  void SetTile(float worldUnits) { tile_ = worldUnits > 0.01f ? worldUnits : 0.01f; }

  // A rim light: faces seen edge-on glow in `rim`'s colour, `rim.a` its
  // strength (0, the default, none). It outlines a dark figure against a
  // dark ground; it shines through the fog like a surface's own light.
  Color Rim() const { return rim_; }
  void SetRim(Color rim) { rim_ = rim; }

  // Template keys: "mesh" (shape name), "color" ([r, g, b(, a)] or "#RRGGBB"),
  // "lit" (default true), "texture" (a sprite path such as "Ground/grass"),
  // "tile" (world units per repeat, default 4), "rim" ([r, g, b, strength]).
  // An alpha below 1 draws in the transparent pass.
  void Read(const nlohmann::json& properties) override;

 private:
  std::string meshName_ = "Box";
  const MeshData* mesh_ = MeshData::Primitive("Box");
  Color color_ = Color::White();
  bool lit_ = true;
  bool fromModel_ = false;
  const SpriteAsset* texture_ = nullptr;
  float tile_ = 4.0f;
  Color rim_{0, 0, 0, 0};
};

}  // namespace reaper
