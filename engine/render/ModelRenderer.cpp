/*
 * Turns a model's node tree into child objects with mesh renderers and keeps their colour, rim and
 * lighting in line with this component. Until Awake, a new path is only stored; from then on each
 * change of path builds again. Building ends by applying the look, because the renderers it adds
 * start with their own defaults. The model itself belongs to ModelLibrary and is only pointed to
 * here.
 */
#include "engine/render/ModelRenderer.h"

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace reaper {
namespace {

// Looks at direct children only and returns the first match, so a deeper object of the same name
// is not mistaken for the node.
Transform* ChildNamed(Transform& parent, const std::string& name) {
  for (int i = 0; i < parent.ChildCount(); ++i)
    if (parent.GetChild(i)->GetGameObject().Name() == name) return parent.GetChild(i);
  return nullptr;
}

}  // namespace

void ModelRenderer::Read(const nlohmann::json& properties) {
  std::string path = path_;
  RenderJson::ReadString(properties, "model", path, "ModelRenderer");
  RenderJson::ReadColor(properties, "color", color_, "ModelRenderer");
  RenderJson::ReadColor(properties, "rim", rim_, "ModelRenderer");
  RenderJson::ReadBool(properties, "lit", lit_, "ModelRenderer");
  // Build applies the look itself, so ApplyColor is needed only when the path stayed the same.
  if (path != path_) {
    path_ = path;
    if (awake_) Build();
  } else if (awake_) {
    ApplyColor();
  }
}

void ModelRenderer::Awake() {
  awake_ = true;
  Build();
}

void ModelRenderer::SetModel(std::string_view path) {
  path_ = std::string(path);
  if (awake_) Build();
}

void ModelRenderer::SetColor(Color c) {
  color_ = c;
  ApplyColor();
}

void ModelRenderer::SetLit(bool lit) {
  lit_ = lit;
  ApplyColor();
}

void ModelRenderer::SetRim(Color rim) {
  rim_ = rim;
  ApplyColor();
}

void ModelRenderer::Build() {
  model_ = path_.empty() ? nullptr : ModelLibrary::Get(path_);
  GameObject& self = GetGameObject();
  if (!model_) {
    // No path means no model was asked for, so no placeholder box is put on the object.
    if (path_.empty()) return;
    auto* placeholder = self.GetComponent<MeshRenderer>();
    if (!placeholder) placeholder = self.AddComponent<MeshRenderer>();
    placeholder->SetMeshData(nullptr, path_);
    placeholder->SetColor(color_);
    return;
  }
  // Parents first: each node's object is made (or found) under its parent's.
  std::vector<Transform*> objects(model_->nodes.size(), nullptr);
  // A stack, filled in reverse so that nodes come off in file order: roots {0, 3} are pushed as 3,
  // 0, and node 0 with its whole subtree is finished before 3.
  std::vector<int> pending(model_->roots.rbegin(), model_->roots.rend());
  while (!pending.empty()) {
    const int index = pending.back();
    pending.pop_back();
    const ModelNode& node = model_->nodes[static_cast<std::size_t>(index)];
    // The parent's entry is already set, since a node is pushed only after its parent's object was
    // stored.
    Transform& parent = node.parent >= 0 ? *objects[static_cast<std::size_t>(node.parent)] : self.GetTransform();
    Transform* t = ChildNamed(parent, node.name);
    if (!t) {
      GameObject* made = GameObject::Create(node.name, &parent);
      made->SetLayer(self.Layer());
      t = &made->GetTransform();
    }
    // A reused child is placed as in the model too, replacing the local transform it had.
    t->SetLocalPosition(node.translation);
    t->SetLocalRotation(node.rotation);
    t->SetLocalScale(node.scale);
    objects[static_cast<std::size_t>(index)] = t;
    if (node.mesh >= 0) {
      GameObject& go = t->GetGameObject();
      auto* mesh = go.GetComponent<MeshRenderer>();
      if (!mesh) mesh = go.AddComponent<MeshRenderer>();
      const ModelMesh& m = model_->meshes[static_cast<std::size_t>(node.mesh)];
      mesh->SetMeshData(&m.data, path_ + "#" + node.name);
    }
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) pending.push_back(*it);
  }
  ApplyColor();
}

void ModelRenderer::ApplyColor() {
  if (!model_) {
    // With an empty path, a MeshRenderer on this object is not a placeholder, so its colour is
    // left alone.
    if (auto* placeholder = GetGameObject().GetComponent<MeshRenderer>(); placeholder && !path_.empty())
      placeholder->SetColor(color_);
    return;
  }
  scratch_.clear();
  GetGameObject().GetComponentsInChildren(scratch_, true);
  for (MeshRenderer* m : scratch_) {
    // Built-in shapes attached below the model keep their own colour, rim and lighting.
    if (!m->FromModel()) continue;
    m->SetColor(color_);
    m->SetRim(rim_);
    m->SetLit(lit_);
  }
}

}  // namespace reaper
