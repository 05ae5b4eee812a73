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

GameObject* ObjectPool::GetGO(std::string_view path, std::string_view name, Transform* parentTrans, bool isResetPos) {
  std::string instanceName(name);
  instanceName += "(Clone)";
  GameObject* go = nullptr;

  if (auto free = poolDic.find(instanceName); free != poolDic.end() && !free->second.empty()) {
    go = free->second.front();
    free->second.pop_front();
    go->GetTransform().SetParent(parentTrans, true);
  } else {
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
    go = scene->Instantiate(*source, parentTrans);
    if (!go) return nullptr;
  }

  go->SetName(std::move(instanceName));
  if (isResetPos) {
    go->GetTransform().SetLocalPosition(Vec3::Zero());
    go->GetTransform().SetLocalEulerAngles(Vec3::Zero());
  }
  go->SetActive(true);
  return go;
}

GameObject* ObjectPool::Recycle(GameObject* o, bool isResetParent) {
  if (!o) return nullptr;
  poolDic[o->Name()].push_back(o);
  if (isResetParent) o->GetTransform().SetParent(poolTrans, true);
  o->SetActive(false);
  return o;
}

std::size_t ObjectPool::FreeCount(std::string_view instanceName) const {
  auto it = poolDic.find(instanceName);
  return it == poolDic.end() ? 0 : it->second.size();
}

}  // namespace reaper
