#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace reaper {

class MeshRenderer;
struct ModelData;

// Draws a glTF model (ModelLibrary) on its object: each node of the model
// becomes a child object of that name (an existing child of the name is
// reused, so a template's moving parts and the animations that turn them
// keep working), placed as in the file, with a MeshRenderer for its mesh.
// A missing or damaged model draws a magenta placeholder box instead.
class ModelRenderer : public Component {
  REAPER_COMPONENT(ModelRenderer)

  // Builds the model's nodes under this object (again when it changes).
  void SetModel(std::string_view path);
  const std::string& ModelPath() const { return path_; }
  // The loaded model, nullptr for none or the placeholder.
  const ModelData* Model() const { return model_; }

  // Multiplies every part's colour; an alpha below 1 fades the whole model.
  Color GetColor() const { return color_; }
  void SetColor(Color c);

  // Whether the parts take the scene's light and fog (MeshRenderer::SetLit);
  // a backdrop that shows its own colours is unlit.
  bool Lit() const { return lit_; }
  void SetLit(bool lit);

  // The rim light of every part (MeshRenderer::SetRim); none by default.
  Color Rim() const { return rim_; }
  void SetRim(Color rim);

  // Template keys: "model" (resource path, "Models/people_01"), "color"
  // ([r, g, b(, a)] or "#RRGGBB", a tint, default white), "rim"
  // ([r, g, b, strength]), "lit" (default true).
  void Read(const nlohmann::json& properties) override;
  void Awake() override;

 private:
  void Build();
  void ApplyColor();

  std::string path_;
  const ModelData* model_ = nullptr;
  std::vector<MeshRenderer*> scratch_;  // kept, so fading a model allocates nothing
  Color color_ = Color::White();
  Color rim_{0, 0, 0, 0};
  bool lit_ = true;
  bool awake_ = false;
};

}  // namespace reaper
