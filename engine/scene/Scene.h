#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace reaper {

class Template;

// Owns every GameObject (through the root objects) and runs the component
// callbacks. Destruction is deferred to the end of the frame so that nothing
// disappears under a running callback.
class Scene {
 public:
  Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  // The scene new objects go into; the most recently constructed one that is
  // still alive.
  static Scene* Active();

  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Builds a template's object tree under `parent` (roots when nullptr),
  // reads every component's properties, then runs Awake on all of them and
  // OnEnable on the live ones. Returns the new root object.
  GameObject* Instantiate(const Template& source, Transform* parent = nullptr);

  // Destroys the object and its descendants at the end of the frame.
  void Destroy(GameObject& object);
  // Runs OnDisable and OnDestroy now and takes the object out of the tree;
  // its memory is kept until the frame's destructions run, so a callback may
  // destroy its own object (or one a walk is holding) safely.
  void DestroyImmediate(GameObject& object);
  // Runs the deferred destructions; called by the frame loop.
  void FlushDestroyed();

  // A root object by name, or a path whose first segment is a root.
  GameObject* Find(std::string_view path) const;
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots_)
      if (T* t = root->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // Frame passes over the live components.
  void RunUpdate();
  void RunLateUpdate();
  void BroadcastFocus(bool hasFocus);
  void BroadcastQuit();

  std::size_t LiveComponentCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  void OnComponentAdded(Component& c);
  void RefreshActive(GameObject& object);
  void RefreshLive(Component& c);
  void AwakeTree(GameObject& object);
  void EnableTree(GameObject& object);
  void DisableTree(GameObject& object);
  void DestroyTree(GameObject& object);
  void MarkGone(GameObject& object);
  GameObject* BuildNode(const Template& source, const void* node, Transform* parent, int depth);
  void Compact();
  // Takes a component off one of the frame lists, leaving a hole that the
  // next Compact closes (a pass running over the list skips it).
  void Unlist(std::vector<Component*>& list, int& index);
  template <class Visit>
  void WalkChildren(GameObject& object, Visit&& visit);

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> live_;
  // The live components that have an Update / a LateUpdate, in the order
  // they became live.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  // Every live component before this place in live_ has had its Start.
  std::size_t firstUnstarted_ = 0;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<GameObject*> walk_;  // scratch stack of the activation walks  // null where a queued object went earlier
  // Objects destroyed during the frame, freed when the frame's destructions run.
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  int iterating_ = 0;
  std::size_t holes_ = 0;  // places left empty in the lists since they were last closed
  int building_ = 0;       // > 0 while a template is being built: callbacks wait
  bool closing_ = false;   // the scene is being torn down: nothing new comes alive
  Scene* previousActive_ = nullptr;
};

}  // namespace reaper
