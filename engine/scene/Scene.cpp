#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"

namespace reaper {
namespace {
Scene* g_active = nullptr;

// How many components ahead the update loops ask the memory for the next
// ones (a hint only: a hole in a list is a null pointer, which is fine).
constexpr std::size_t kPrefetchAhead = 4;
inline void Prefetch(const void* p) { __builtin_prefetch(p); }

}  // namespace

Scene::Scene() : previousActive_(g_active) { g_active = this; }

Scene::~Scene() {
  // Every object is marked first, so callbacks below can neither destroy,
  // move nor revive anything; objects they create are born dead.
  closing_ = true;
  for (std::size_t i = 0; i < roots_.size(); ++i) MarkGone(*roots_[i]);
  for (std::size_t i = 0; i < roots_.size(); ++i) DisableTree(*roots_[i]);
  for (std::size_t i = 0; i < roots_.size(); ++i) DestroyTree(*roots_[i]);
  pendingDestroy_.clear();
  live_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  firstUnstarted_ = 0;
  roots_.clear();
  graveyard_.clear();
  if (g_active == this) g_active = previousActive_;
}

Scene* Scene::Active() { return g_active; }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  // Made under a dying parent (or while the scene closes): it dies with it.
  raw->gone_ = closing_ || (parent && parent->GetGameObject().gone_);
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(std::move(object));
    raw->transform_.SiblingsChanged();
  } else {
    roots_.push_back(std::move(object));
  }
  if (building_ == 0) RefreshActive(*raw);
  return raw;
}

void Scene::OnComponentAdded(Component& c) {
  GameObject& go = c.GetGameObject();
  if (go.gone_) {
    // Added to a destroyed object (an OnDestroy hook): it never runs.
    c.destroyed_ = true;
    return;
  }
  if (building_ > 0) return;
  if (go.ActiveInHierarchy() && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  RefreshLive(c);
}

void Scene::RefreshLive(Component& c) {
  if (building_ > 0 || c.destroyed_) return;
  const bool want = c.enabled_ && c.GetGameObject().ActiveInHierarchy();
  if (want == c.live_) return;
  c.live_ = want;
  if (want) {
    c.liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    if (c.hasUpdate_) {
      c.updateIndex_ = static_cast<int>(updaters_.size());
      updaters_.push_back(&c);
    }
    if (c.hasLateUpdate_) {
      c.lateUpdateIndex_ = static_cast<int>(lateUpdaters_.size());
      lateUpdaters_.push_back(&c);
    }
    c.OnEnable();
  } else {
    Unlist(live_, c.liveIndex_);
    Unlist(updaters_, c.updateIndex_);
    Unlist(lateUpdaters_, c.lateUpdateIndex_);
    c.OnDisable();
    if (iterating_ == 0) Compact();
  }
}

void Scene::RefreshActive(GameObject& object) {
  if (building_ > 0 || object.gone_) return;
  const Transform* parent = object.transform_.Parent();
  const bool now = object.activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
  if (now == object.activeInHierarchy_) return;
  if (now) {
    // Awake the whole branch before any OnEnable so that components can
    // find each other during OnEnable.
    AwakeTree(object);
    EnableTree(object);
  } else {
    DisableTree(object);
  }
}

// Callbacks may move children away or add new ones while a walk runs; the
// walk goes over the children as they were and skips the ones moved away, so
// no sibling is passed over when the list shifts. Destroyed objects stay in
// memory until the end of the frame, so the pointers stay valid. The snapshot
// lives on one scratch stack that nested walks extend and give back, so
// activating a pooled object allocates nothing once the stack has grown.
template <class Visit>
void Scene::WalkChildren(GameObject& object, Visit&& visit) {
  const std::size_t base = walk_.size();
  for (const auto& child : object.transform_.children_) walk_.push_back(child.get());
  const std::size_t end = walk_.size();
  for (std::size_t i = base; i < end; ++i) {
    GameObject* child = walk_[i];
    if (child->transform_.parent_ == &object.transform_) visit(*child);
  }
  walk_.resize(base);
}

void Scene::AwakeTree(GameObject& object) {
  const Transform* parent = object.transform_.Parent();
  const bool active = object.activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
  if (!active || object.gone_) return;
  object.activeInHierarchy_ = true;
  // Awake may add components; walk by index. An Awake that deactivates or
  // destroys its object holds back the components after it.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy_ || object.gone_) return;
    Component& c = *object.components_[i];
    if (!c.awoken_ && !c.destroyed_) {
      c.awoken_ = true;
      c.Awake();
    }
  }
  WalkChildren(object, [&](GameObject& child) {
    if (object.activeInHierarchy_) AwakeTree(child);
  });
}

void Scene::EnableTree(GameObject& object) {
  if (!object.activeInHierarchy_) return;
  for (std::size_t i = 0; i < object.components_.size(); ++i) RefreshLive(*object.components_[i]);
  WalkChildren(object, [&](GameObject& child) { EnableTree(child); });
}

void Scene::DisableTree(GameObject& object) {
  if (!object.activeInHierarchy_) return;
  object.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < object.components_.size(); ++i) RefreshLive(*object.components_[i]);
  WalkChildren(object, [&](GameObject& child) { DisableTree(child); });
}

void Scene::MarkGone(GameObject& object) {
  object.gone_ = true;
  if (object.destroyRequested_)
    std::replace(pendingDestroy_.begin(), pendingDestroy_.end(), &object, static_cast<GameObject*>(nullptr));
  object.destroyRequested_ = true;
  for (auto& child : object.transform_.children_) MarkGone(*child);
}

void Scene::DestroyTree(GameObject& object) {
  // By index: OnDestroy may add components or children (they are born dead).
  for (std::size_t i = 0; i < object.transform_.children_.size(); ++i) DestroyTree(*object.transform_.children_[i]);
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;  // before the hook, so a hook that destroys again is not called twice
    if (c.awoken_) c.OnDestroy();
  }
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  pendingDestroy_.push_back(&object);
}

void Scene::DestroyImmediate(GameObject& object) {
  if (object.gone_) return;
  // Mark the branch first: nothing in it can be revived, moved or queued
  // again by the callbacks below.
  MarkGone(object);
  // Deactivate first so that OnDisable runs while everything still exists.
  object.activeSelf_ = false;
  DisableTree(object);
  DestroyTree(object);
  auto& list = object.transform_.SiblingList();
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  if (it != list.end()) {
    graveyard_.push_back(std::move(*it));
    list.erase(it);
    object.transform_.SiblingsChanged();
  }
  if (iterating_ == 0) Compact();
}

void Scene::FlushDestroyed() {
  // OnDestroy hooks and destructors may queue more destructions; loop until
  // calm. Entries of objects that went with an ancestor are null by now.
  while (!pendingDestroy_.empty() || !graveyard_.empty()) {
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i)
      if (GameObject* object = pendingDestroy_[i]) DestroyImmediate(*object);
    pendingDestroy_.clear();
    std::vector<std::unique_ptr<GameObject>> dead;
    dead.swap(graveyard_);
    dead.clear();
  }
}

GameObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != first) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
  }
  return nullptr;
}

void Scene::RunUpdate() {
  ++iterating_;
  // Components made live from here on start (and update) next frame. Those
  // that became live again after a Start of theirs come after
  // firstUnstarted_ too; they are passed over.
  const std::size_t n = live_.size();
  const std::size_t updating = updaters_.size();
  for (std::size_t i = firstUnstarted_; i < n; ++i) {
    Component* c = live_[i];
    if (c && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
  firstUnstarted_ = n;
  for (std::size_t i = 0; i < updating; ++i) {
    // Components lie all over the heap: the one a few places on is asked
    // for while this one updates, so its flags are at hand when its turn comes.
    if (i + kPrefetchAhead < updating) Prefetch(updaters_[i + kPrefetchAhead]);
    Component* c = updaters_[i];
    if (c && c->started_) c->Update();
  }
  if (--iterating_ == 0) Compact();
}

void Scene::RunLateUpdate() {
  ++iterating_;
  const std::size_t n = lateUpdaters_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kPrefetchAhead < n) Prefetch(lateUpdaters_[i + kPrefetchAhead]);
    Component* c = lateUpdaters_[i];
    if (c && c->started_) c->LateUpdate();
  }
  if (--iterating_ == 0) Compact();
}

void Scene::BroadcastFocus(bool hasFocus) {
  ++iterating_;
  const std::size_t n = live_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]) c->OnApplicationFocus(hasFocus);
  if (--iterating_ == 0) Compact();
}

void Scene::BroadcastQuit() {
  ++iterating_;
  const std::size_t n = live_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]) c->OnApplicationQuit();
  if (--iterating_ == 0) Compact();
}

std::size_t Scene::LiveComponentCount() const {
  return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](Component* c) { return c; }));
}

void Scene::Unlist(std::vector<Component*>& list, int& index) {
  if (index >= 0) {
    list[static_cast<std::size_t>(index)] = nullptr;
    ++holes_;
  }
  index = -1;
}

void Scene::Compact() {
  // The passes step over holes; closing them walks every list, so it waits
  // until they are a good share of the lists (pooled characters leave a
  // dozen or so each time one goes back to its pool).
  if (holes_ * 8 <= live_.size() + updaters_.size() + lateUpdaters_.size()) return;
  auto squeeze = [](std::vector<Component*>& list, int Component::*index, std::size_t* mark) {
    std::size_t w = 0;
    std::size_t markTo = mark ? *mark : 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
      if (mark && r == *mark) markTo = w;
      if (!list[r]) continue;
      list[r]->*index = static_cast<int>(w);
      list[w++] = list[r];
    }
    if (mark) *mark = *mark >= list.size() ? w : markTo;
    list.resize(w);
  };
  squeeze(live_, &Component::liveIndex_, &firstUnstarted_);
  squeeze(updaters_, &Component::updateIndex_, nullptr);
  squeeze(lateUpdaters_, &Component::lateUpdateIndex_, nullptr);
  holes_ = 0;
}

GameObject* Scene::BuildNode(const Template& source, const void* nodePtr, Transform* parent, int depth) {
  const auto& node = *static_cast<const Template::Node*>(nodePtr);
  if (depth > Template::kMaxDepth) {
    Log::Error("template " + source.Path() + " nests too deep (more than 32 levels); the rest is left out");
    return nullptr;
  }
  // "include" builds another template in place of this node; the node's own
  // name, placement and active flag then override the included root's.
  if (!node.include.empty()) {
    auto included = Resources::LoadTemplate(node.include);
    if (!included) {
      Log::Error("template " + source.Path() + " includes the missing template " + node.include);
      return nullptr;
    }
    if (!included->Malformed().empty()) {
      Log::Error("template " + included->Path() + " is malformed: " + included->Malformed());
      return nullptr;
    }
    GameObject* go = BuildNode(*included, &included->RootNode(), parent, depth + 1);
    if (!go) return nullptr;
    if (node.hasName) go->SetName(node.name);
    if (node.active) go->activeSelf_ = *node.active;
    Transform& t = go->GetTransform();
    if (node.position) t.SetLocalPosition(*node.position);
    if (node.hasRotation) t.SetLocalEulerAngles(node.rotation);
    if (node.scale) t.SetLocalScale(*node.scale);
    return go;
  }

  GameObject* go = CreateGameObject(node.name, parent);
  if (node.layerName)
    go->SetLayer(Layers::NameToLayer(*node.layerName));
  else if (node.layerNumber)
    go->SetLayer(*node.layerNumber);
  go->activeSelf_ = node.active.value_or(true);
  Transform& t = go->GetTransform();
  t.SetLocalPosition(node.position.value_or(Vec3::Zero()));
  t.SetLocalEulerAngles(node.rotation);
  t.SetLocalScale(node.scale.value_or(Vec3::One()));

  for (const Template::Part& part : node.components) {
    std::unique_ptr<Component> c = ComponentRegistry::Create(part.type);
    if (!c) {
      Log::Error("template " + source.Path() + ": unknown component type \"" + part.type + "\" on " + go->Name() +
                 "; it is left out");
      continue;
    }
    Component* raw = go->AddComponent(std::move(c));
    try {
      raw->Read(*part.properties);
    } catch (const nlohmann::json::exception& e) {
      Log::Error("template " + source.Path() + ": bad properties for " + part.type + " on " + go->Name() + ": " +
                 e.what());
    }
  }
  for (const Template::Node& child : node.children) BuildNode(source, &child, &t, depth + 1);
  return go;
}

GameObject* Scene::Instantiate(const Template& source, Transform* parent) {
  if (!source.Malformed().empty()) {
    Log::Error("template " + source.Path() + " is malformed: " + source.Malformed());
    return nullptr;
  }
  ++building_;
  GameObject* root = BuildNode(source, &source.RootNode(), parent, 0);
  --building_;
  if (root && building_ == 0) RefreshActive(*root);
  return root;
}

}  // namespace reaper
