/*
 * Writes the scene as a JSON tree. DumpObject builds one node and calls itself for the children,
 * DumpSceneJson starts it at each root not yet destroyed, and WriteSceneDump puts the text in a
 * file.
 */
#include "app/SceneDump.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

namespace reaper {

namespace {

nlohmann::json DumpObject(const GameObject& go, const std::string& parentPath) {
  // A button in a panel becomes "Canvas/Panel/Button". Siblings with equal names share a path, so
  // it is no unique key.
  const std::string path = parentPath.empty() ? go.Name() : parentPath + "/" + go.Name();
  const Vec3 p = go.GetTransform().Position();
  nlohmann::json node = {
      {"name", go.Name()},           {"path", path},
      {"active", go.ActiveSelf()},   {"activeInHierarchy", go.ActiveInHierarchy()},
      {"position", {p.x, p.y, p.z}},
  };
  nlohmann::json components = nlohmann::json::array();
  nlohmann::json texts = nlohmann::json::array();
  for (const auto& c : go.Components()) {
    components.push_back(std::string(c->TypeName()));
    // The cast also matches types derived from Text.
    if (const auto* t = dynamic_cast<const Text*>(c.get())) texts.push_back(t->GetText());
  }
  node["components"] = std::move(components);
  // "texts" and "children" are left out when empty, while "components" is always present, so
  // readers must allow for missing keys.
  if (!texts.empty()) node["texts"] = std::move(texts);
  const Transform& t = go.GetTransform();
  if (t.ChildCount() > 0) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < t.ChildCount(); ++i) children.push_back(DumpObject(t.GetChild(i)->GetGameObject(), path));
    node["children"] = std::move(children);
  }
  return node;
}

}  // namespace

std::string DumpSceneJson(const Scene& scene) {
  nlohmann::json roots = nlohmann::json::array();
  for (const auto& root : scene.Roots())
    if (!root->IsDestroyed()) roots.push_back(DumpObject(*root, {}));
  return nlohmann::json{{"roots", std::move(roots)}}.dump(1);
}

bool WriteSceneDump(const Scene& scene, const std::filesystem::path& file, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot open " + file.string() + " for writing";
    return false;
  }
  out << DumpSceneJson(scene) << '\n';
  // Forces buffered data out now, so a full disk shows in the check below instead of passing
  // unnoticed when the stream closes.
  out.flush();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace reaper
