#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace reaper {

class Scene;

// A named object in the scene with one Transform and any number of components.
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  // Creates an active object in the active scene, under `parent` when given.
  static GameObject* Create(std::string name, Transform* parent = nullptr);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    transform_.SiblingsChanged();  // found by name among its siblings
  }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  void SetLayerRecursively(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }
  // True once Destroy was asked for (the object goes at the end of the frame)
  // or DestroyImmediate ran.
  bool IsDestroyed() const { return destroyRequested_ || gone_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = MakeComponent<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Attaches a component made elsewhere (the registry's factories).
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Searches this object, then its descendants depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_.ChildCount(); ++i)
      if (T* t = transform_.GetChild(i)->GetGameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (int i = 0; i < transform_.ChildCount(); ++i)
      transform_.GetChild(i)->GetGameObject().GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
      if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;

  Component* Attach(std::unique_ptr<Component> c);
  void RefreshActiveInHierarchy();

  Scene* scene_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set once the object is placed in the scene
  bool destroyRequested_ = false;
  // Destroyed: its callbacks have run and it is out of the tree. The memory is
  // kept until the end of the frame so that callbacks still on the stack and
  // walks holding the pointer never touch freed memory.
  bool gone_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace reaper
