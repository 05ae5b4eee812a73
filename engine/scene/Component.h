#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <type_traits>
#include <utility>

namespace reaper {

class GameObject;
class Transform;
class Scene;

// Declares a component's type name, used by templates, by the registry and by
// singletons that name their scene object after the type. Put it first in the
// class body; the members after it are public.
#define REAPER_COMPONENT(Type)                                         \
 public:                                                               \
  static constexpr std::string_view StaticTypeName() { return #Type; } \
  std::string_view TypeName() const override { return StaticTypeName(); }

// Behaviour attached to a GameObject. The scene calls the hooks below:
// Awake once when the object is first active, OnEnable/OnDisable whenever the
// component becomes live (enabled and its object active in the hierarchy) or
// stops being so, Start once before its first Update, Update and LateUpdate
// every frame while live, OnDestroy when its object is destroyed.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual std::string_view TypeName() const = 0;

  GameObject& GetGameObject() const { return *gameObject_; }
  // Kept beside the object (it never changes): the most asked-for thing of a
  // component, without a call or a step through the object.
  Transform& GetTransform() const { return *transform_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const { return live_; }

  // Reads the component's properties from a template. Unknown keys are ignored.
  virtual void Read(const nlohmann::json& properties);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationQuit() {}
  // The pointer went down and came up over this object's collider.
  virtual void OnTap() {}
  // `other` is the collider component of the object that entered or left.
  virtual void OnTriggerEnter(Component& /*other*/) {}
  virtual void OnTriggerExit(Component& /*other*/) {}
  virtual void OnParticleSystemStopped() {}
  // An animation clip reached an event; `name` is the entry the clip calls.
  virtual void OnAnimationEvent(std::string_view /*name*/) {}

 private:
  friend class GameObject;
  friend class Scene;
  template <class T, class... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  int liveIndex_ = -1;  // slot in the scene's list of live components
  // Whether the type has its own Update / LateUpdate. A component made
  // without its type known says yes to both; the scene lists only those that
  // do, so the many that never update cost nothing per frame.
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
  int updateIndex_ = -1;  // slots in the scene's frame lists while live
  int lateUpdateIndex_ = -1;
};

// A new T that the scene calls each frame only for the hooks T (or a base
// between it and Component) declares.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  // Naming a hook through T finds the nearest class that declares it.
  c->hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  c->hasLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  return c;
}

}  // namespace reaper
