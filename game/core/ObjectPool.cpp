#include "game/core/ObjectPool.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/LocalAssetMgr.h"

namespace reaper {

void ObjectPool::Init() {
  Scene* scene = Scene::Active();
  if (!scene) {
    Log::Error("ObjectPool.Init: no scene; the pool has no root");
    return;
  }
  poolTrans = &scene->CreateGameObject("Pool")->GetTransform();
}

GameObject* ObjectPool::FreeList::PopOldest() {
  GameObject* o = items[head++];
  if (head == items.size()) {
    items.clear();
    head = 0;
  }
  return o;
}

void ObjectPool::FreeList::Push(GameObject* o) {
  // Taken entries at the front make room before the storage would grow.
  if (head > 0 && items.size() == items.capacity()) {
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
    head = 0;
  }
  items.push_back(o);
}

GameObject* ObjectPool::GetGO(std::string_view path, std::string_view name, Transform* parentTrans, bool isResetPos) {
  instanceName_.assign(name);
  instanceName_ += "(Clone)";
  GameObject* go = nullptr;

  if (auto free = poolDic.find(std::string_view(instanceName_)); free != poolDic.end() && !free->second.Empty()) {
    go = free->second.PopOldest();
    // A free object still has the name it was given back under; the name is
    // set before anything runs that could take from the pool again.
    if (go->Name() != instanceName_) go->SetName(instanceName_);
    go->GetTransform().SetParent(parentTrans, true);
  } else {
    go = Make(path, name, parentTrans);
    if (!go) return nullptr;
  }

  if (isResetPos) {
    go->GetTransform().SetLocalPosition(Vec3::Zero());
    go->GetTransform().SetLocalEulerAngles(Vec3::Zero());
  }
  go->SetActive(true);
  return go;
}

GameObject* ObjectPool::Make(std::string_view path, std::string_view name, Transform* parentTrans) {
  std::shared_ptr<const Template> source;
  if (auto cached = GODic.find(name); cached != GODic.end()) {
    source = cached->second;
  } else {
    std::string resource;
    if (!path.empty()) {
      resource.assign(path);
      resource += '/';
    }
    resource += name;
    source = LocalAssetMgr::Instance().Load_Template(resource);
    if (!source) return nullptr;
    GODic.emplace(std::string(name), source);
  }
  Scene* scene = Scene::Active();
  if (!scene) return nullptr;
  ++madeCount_;
  // The free list gets room for every object of its name now, so giving
  // them all back later never grows it.
  std::string instanceName = std::string(name) + "(Clone)";
  FreeList& list = poolDic[instanceName];
  ++list.made;
  if (list.items.capacity() < list.made) list.items.reserve(2 * list.made);
  GameObject* go = scene->Instantiate(*source, parentTrans);
  if (!go) return nullptr;
  // Instantiating may have woken components that took from the pool.
  go->SetName(std::move(instanceName));
  return go;
}

void ObjectPool::Prewarm(std::string_view path, std::string_view name, std::size_t count) {
  if (!poolTrans) return;
  if (!prewarmTrans) {
    // Built under a switched-off holder, nothing in a new instance wakes up
    // (no effect plays, no sound, no tween) until it is first taken.
    GameObject* holder = poolTrans->GetGameObject().GetScene().CreateGameObject("Prewarm", poolTrans);
    holder->SetActive(false);
    prewarmTrans = &holder->GetTransform();
  }
  std::string instanceName = std::string(name) + "(Clone)";
  while (FreeCount(instanceName) < count) {
    GameObject* go = Make(path, name, prewarmTrans);
    if (!go) return;  // the template is missing; the loader has said so
    go->SetActive(false);
    go->GetTransform().SetParent(poolTrans, true);
    poolDic[instanceName].Push(go);
  }
}

GameObject* ObjectPool::Recycle(GameObject* o, bool isResetParent) {
  if (!o) return nullptr;
  auto list = poolDic.find(std::string_view(o->Name()));
  if (list == poolDic.end()) list = poolDic.emplace(o->Name(), FreeList{}).first;
  list->second.Push(o);
  if (isResetParent) o->GetTransform().SetParent(poolTrans, true);
  o->SetActive(false);
  return o;
}

std::size_t ObjectPool::FreeCount(std::string_view instanceName) const {
  auto it = poolDic.find(instanceName);
  return it == poolDic.end() ? 0 : it->second.Size();
}

}  // namespace reaper
