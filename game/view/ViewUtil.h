#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace reaper {

class Text;

// Child lookups of the world views. Scene assets are data: a child the code
// expects may be missing from a template, so every lookup that fails says
// which path under which object, once, and hands back nullptr; the setters
// below take nullptr and do nothing, so a view with a missing piece keeps
// working without it.
namespace ViewUtil {

// The descendant at `path` under `root`; nullptr (with a warning naming
// `owner`, the root and the path) when it is not there.
GameObject* Child(GameObject* root, std::string_view path, std::string_view owner);
void WarnMissingComponent(GameObject* root, std::string_view path, std::string_view owner, std::string_view type);

// Component T on that descendant; nullptr with a warning when the child or
// the component is missing.
template <class T>
T* Control(GameObject* root, std::string_view path, std::string_view owner) {
  GameObject* go = Child(root, path, owner);
  if (!go) return nullptr;
  T* c = go->GetComponent<T>();
  if (!c) WarnMissingComponent(root, path, owner, T::StaticTypeName());
  return c;
}

inline void SetActive(GameObject* go, bool active) {
  if (go && go->ActiveSelf() != active) go->SetActive(active);
}
inline bool IsActive(const GameObject* go) { return go && go->ActiveSelf(); }
inline GameObject* ObjectOf(Component* c) { return c ? &c->GetGameObject() : nullptr; }
inline Transform* TransformOf(GameObject* go) { return go ? &go->GetTransform() : nullptr; }

// Writes only when the string changes: the gold balance changes at every
// ghost and every label follows it, and an unchanged label costs nothing.
void SetText(Text* text, const std::string& value);

// Shows `key` in the current language and keeps it on the label, so a
// language change relabels it; a text without a translation (a number)
// shows as it is. Writes only when the key or the arguments change.
void SetWords(Text* text, const std::string& key);
// One argument ("Level {0}"); an unchanged label allocates nothing.
void SetWordsFormat(Text* text, std::string_view key, std::string_view arg);

// The price form every tap target and panel shows: "Free" for exactly 0,
// else the short number form.
std::string PriceText(double price);

}  // namespace ViewUtil

}  // namespace reaper
