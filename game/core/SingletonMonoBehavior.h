#pragma once

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace reaper {

// A scene component of which the game wants exactly one. Instance() finds an
// existing one in the scene, or makes a new object named after the type and
// puts one on it. A second one that comes to life removes itself.
template <class T>
class SingletonMonoBehavior : public Component {
 public:
  static T* Instance() {
    if (slot_) return slot_;
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    if (T* found = scene->FindObjectOfType<T>(true)) {
      slot_ = found;
      return slot_;
    }
    GameObject* go = scene->CreateGameObject(std::string(T::StaticTypeName()));
    T* made = go->AddComponent<T>();
    if (!slot_) slot_ = made;  // Awake sets it when the object is active
    return slot_;
  }
  static bool HasInstance() { return slot_ != nullptr; }

  void Awake() override {
    if (!slot_) {
      slot_ = static_cast<T*>(this);
    } else if (slot_ != this) {
      Log::Warning("has instance destory " + std::string(T::StaticTypeName()));
      duplicate_ = true;
      GetGameObject().GetScene().Destroy(GetGameObject());
      return;
    }
    OnSingletonAwake();
  }

  void OnDestroy() override {
    if (slot_ == this) slot_ = nullptr;
    if (!duplicate_) OnSingletonDestroy();
  }

 protected:
  // Awake of the one instance (a duplicate never gets here).
  virtual void OnSingletonAwake() {}
  virtual void OnSingletonDestroy() {}
  bool IsDuplicate() const { return duplicate_; }

 private:
  static inline T* slot_ = nullptr;
  bool duplicate_ = false;
};

}  // namespace reaper
