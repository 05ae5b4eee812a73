#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/Singleton.h"

namespace reaper {

// Hands out instances of templates by name and takes them back; nothing made
// here is ever destroyed. Free objects wait under their instance name
// (template name + "(Clone)") and come back oldest first.
class ObjectPool : public Singleton<ObjectPool> {
 public:
  // Makes the pool root, a new empty object named "Pool".
  void Init();

  // Takes an instance of template `name` (loaded from "Prefab/" + path + "/"
  // + name, or "Prefab/" + name without a path) under `parentTrans`. Returns
  // nullptr when the template is missing (the asset loader has logged it).
  GameObject* GetGO(std::string_view path, std::string_view name, Transform* parentTrans, bool isResetPos);
  GameObject* Get(std::string_view path, std::string_view name, Transform* parentTrans, bool isResetPos) {
    return GetGO(path, name, parentTrans, isResetPos);
  }
  GameObject* Get(std::string_view path, std::string_view name, bool isResetPos) {
    return GetGO(path, name, poolTrans, isResetPos);
  }
  GameObject* Get(std::string_view name, Transform* parentTrans, bool isResetPos) {
    return GetGO({}, name, parentTrans, isResetPos);
  }
  GameObject* Get(std::string_view name, bool isResetPos) { return GetGO({}, name, poolTrans, isResetPos); }

  // Puts `o` on the free list of its current name and deactivates it; with
  // isResetParent it also moves under the pool root (world placement kept).
  GameObject* Recycle(GameObject* o, bool isResetParent);

  // Makes instances of a template ahead of need until `count` wait free, so
  // the first busy moment does not build them in the middle of a frame. They
  // wake (Awake, OnEnable) when first taken.
  void Prewarm(std::string_view path, std::string_view name, std::size_t count);

  Transform* PoolTrans() const { return poolTrans; }
  Transform* GetTrans() const { return poolTrans; }
  std::size_t FreeCount(std::string_view instanceName) const;
  // Objects made from templates so far (takes no free object could serve):
  // a frame that made one has grown the pool, which allocates.
  std::uint64_t MadeCount() const { return madeCount_; }

 private:
  // Free objects of one name, oldest first. A list with a moving head, so
  // steady taking and giving back reuses the same storage.
  struct FreeList {
    std::vector<GameObject*> items;
    std::size_t head = 0;
    std::size_t made = 0;  // objects of this name the pool has made
    bool Empty() const { return head == items.size(); }
    std::size_t Size() const { return items.size() - head; }
    GameObject* PopOldest();
    void Push(GameObject* o);
  };

  // A new instance of the template under `parentTrans`, counted as made.
  GameObject* Make(std::string_view path, std::string_view name, Transform* parentTrans);

  std::map<std::string, FreeList, std::less<>> poolDic;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> GODic;
  Transform* poolTrans = nullptr;
  Transform* prewarmTrans = nullptr;  // switched off: instances are built here
  std::uint64_t madeCount_ = 0;
  std::string instanceName_;  // reused: a name is put together on every take
};

}  // namespace reaper
