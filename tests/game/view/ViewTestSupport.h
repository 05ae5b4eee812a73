#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/run/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "support/game/GameHarness.h"

namespace reaper::test {

// Every object called `name` in the scene, depth first.
inline void FindAllInto(GameObject& go, std::string_view name, std::vector<GameObject*>& out) {
  if (go.Name() == name) out.push_back(&go);
  Transform& t = go.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) FindAllInto(t.GetChild(i)->GetGameObject(), name, out);
}

inline std::vector<GameObject*> FindAll(Scene& scene, std::string_view name) {
  std::vector<GameObject*> out;
  for (const auto& root : scene.Roots()) FindAllInto(*root, name, out);
  return out;
}

inline GameObject* FindOne(Scene& scene, std::string_view name) {
  auto all = FindAll(scene, name);
  return all.size() == 1 ? all[0] : nullptr;
}

// The world point a tap aims at: a UI object's rectangle centre, else the
// object's own position (the middle of a tap target's collider is set up
// around it in the assets).
inline Vec3 AimPoint(GameObject& target, Vec3 offset) {
  Transform& t = target.GetTransform();
  if (auto* rt = target.GetComponent<RectTransform>()) {
    const UiRect r = rt->Rect();
    return t.TransformPoint({r.Center().x, r.Center().y, 0.0f});
  }
  return t.Position() + offset;
}

// Puts the main camera a few units in front of `point`, looking at it, as a
// player would have panned there; the camera's own control may move it
// again during the frame, so it is aimed anew before each input frame.
inline void AimCamera(Vec3 point) {
  Camera* cam = Camera::Main();
  if (!cam) return;
  cam->GetTransform().SetPosition(point + Vec3{0.0f, 7.0f, -6.0f});
  cam->GetTransform().LookAt(point);
}

// A real tap: pointer down and up over `target`, through the tap system (for
// colliders) and the UI event system (for world-space buttons).
inline void Tap(GameHarness& game, GameObject& target, Vec3 offset = Vec3::Zero()) {
  const Vec3 world = AimPoint(target, offset);
  AimCamera(world);
  Vec3 p = Camera::Main()->WorldToScreenPoint(world);
  Input::FeedPointerDown(0, {p.x, p.y});
  game.Step();
  AimCamera(world);
  p = Camera::Main()->WorldToScreenPoint(world);
  Input::FeedPointerUp(0, {p.x, p.y});
  game.Step(2);
}

}  // namespace reaper::test
