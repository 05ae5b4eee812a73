#pragma once

#include <string_view>

#include "engine/scene/GameObject.h"

namespace reaper::Util {

// The component T on the descendant at `path` ("Root/bgCoin/txtCoin") under
// `obj`; nullptr when the child or the component is missing (no log line:
// callers decide whether that is an error).
template <class T>
T* GetChildControl(GameObject* obj, std::string_view path) {
  if (!obj) return nullptr;
  Transform* t = obj->GetTransform().Find(path);
  return t ? t->GetGameObject().GetComponent<T>() : nullptr;
}

// The object's T, attached first when it has none.
template <class T>
T* AddMissingComponent(GameObject* go) {
  if (!go) return nullptr;
  if (T* existing = go->GetComponent<T>()) return existing;
  return go->AddComponent<T>();
}

template <class T>
T* AddMissingComponent(Component* c) {
  return c ? AddMissingComponent<T>(&c->GetGameObject()) : nullptr;
}

}  // namespace reaper::Util
