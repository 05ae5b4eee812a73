/*
 * Builds objects and hands each change of components or active state to the owning scene, which
 * runs the hooks.
 */
#include "engine/scene/GameObject.h"

#include <cassert>

#include "engine/scene/Scene.h"

namespace reaper {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Scene* scene = Scene::Active();
  assert(scene && "create an Engine (or a Scene) before creating GameObjects");
  return scene->CreateGameObject(std::move(name), parent);
}

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (auto& child : transform_.children_) child->SetLayerRecursively(layer);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  // Ownership and both back pointers are settled before the scene is told, because
  // OnComponentAdded may run Awake and OnEnable at once.
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->transform_ = &transform_;
  components_.push_back(std::move(c));
  scene_->OnComponentAdded(*raw);
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent only this flag changes; the refresh then finds nothing to do.
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() { scene_->RefreshActive(*this); }

}  // namespace reaper
