/*
 * Finds points on screen where a tap would reach a button or a scene collider. Candidate points
 * are projected to the screen and then put to the UI picking and the physics raycast, so whatever
 * covers a target rules that point out. Walk lists the active objects and Matches compares them
 * with a pattern; Find combines both for tappable targets, while WorldPoint and FindObject skip
 * the visibility tests. Results point at objects the scene owns and are valid only while those
 * exist.
 */
#include "game/play/TapTargets.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace reaper {
namespace {

// A type after '@' must match in full, while a name needs only to begin with the part: "grave_1"
// also matches "grave_10". An empty part matches any object.
bool PartMatches(const GameObject& object, std::string_view part) {
  if (!part.empty() && part[0] == '@') {
    const std::string_view type = part.substr(1);
    for (const auto& c : object.Components())
      if (c->TypeName() == type) return true;
    return false;
  }
  return object.Name().compare(0, part.size(), part) == 0;
}

bool OnScreen(Vec2 p) {
  return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(Screen::Width()) &&
         p.y <= static_cast<float>(Screen::Height());
}

// A screen-space canvas maps its own coordinates to pixels. Other canvases are placed in the
// world, so the rectangle's middle, half-way between two opposite corners, goes through the main
// camera.
std::optional<Vec2> CenterOnScreen(const RectTransform& rect) {
  const Canvas* canvas = rect.GetCanvas();
  if (!canvas) return std::nullopt;
  if (canvas->GetRenderMode() == RenderMode::ScreenSpace) return canvas->CanvasToScreen(rect.CanvasRect().Center());
  const Camera* camera = Camera::Main();
  if (!camera) return std::nullopt;
  std::array<Vec3, 4> corners;
  rect.GetWorldCorners(corners);
  const Vec3 mid = (corners[0] + corners[2]) * 0.5f;
  const Vec3 s = camera->WorldToScreenPoint(mid);
  // A point behind the camera still projects to some x and y, so depth has to be checked before
  // they are used.
  if (s.z <= 0.0f) return std::nullopt;
  return Vec2{s.x, s.y};
}

// Depth first, a parent before its children, which defines what "first" means for the searches
// built on it. An inactive or destroyed object ends the walk for its whole subtree.
void Walk(const Transform& t, std::vector<const GameObject*>& out) {
  const GameObject& object = t.GetGameObject();
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  out.push_back(&object);
  for (int i = 0; i < t.ChildCount(); ++i) Walk(*t.GetChild(i), out);
}

}  // namespace

namespace TapTargets {

// The last part must match the object itself; the remaining parts are used up while climbing, at
// most one per parent. For {"A", "B", "C"} on A/X/B/C, C matches the object, B lowers part from 2
// to 1, X is passed over and A lowers it to 0. Taking the nearest match is enough, as it leaves
// the most parents for the outer parts. An empty pattern matches nothing.
bool Matches(const GameObject& object, const TargetPattern& pattern) {
  if (pattern.empty() || !PartMatches(object, pattern.back())) return false;
  std::size_t part = pattern.size() - 1;
  for (const Transform* t = object.GetTransform().Parent(); t && part > 0; t = t->Parent())
    if (PartMatches(t->GetGameObject(), pattern[part - 1])) --part;
  return part == 0;
}

std::string PathOf(const GameObject& object) {
  std::string path = object.Name();
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

// The pivot is a fraction of the rectangle: x 100, width 200 and pivot 0.5 give 200 in canvas
// units. Outside screen space the projected centre is returned instead.
std::optional<Vec2> PivotOnScreen(const RectTransform& rect) {
  const Canvas* canvas = rect.GetCanvas();
  if (!canvas) return std::nullopt;
  if (canvas->GetRenderMode() != RenderMode::ScreenSpace) return CenterOnScreen(rect);
  const UiRect r = rect.CanvasRect();
  const Vec2 pivot = rect.Pivot();
  return canvas->CanvasToScreen({r.x + r.width * pivot.x, r.y + r.height * pivot.y});
}

std::vector<TapTarget> Buttons(const Scene& scene) {
  std::vector<const GameObject*> objects;
  for (const auto& root : scene.Roots()) Walk(root->GetTransform(), objects);
  std::vector<TapTarget> out;
  for (const GameObject* object : objects) {
    Button* button = object->GetComponent<Button>();
    if (!button || !button->IsInteractable()) continue;
    const RectTransform* rect = object->GetComponent<RectTransform>();
    if (!rect) continue;
    const auto center = CenterOnScreen(*rect);
    if (!center || !OnScreen(*center)) continue;
    // Covered by another window or control: a person could not tap it.
    if (UiEventSystem::ButtonFor(UiEventSystem::PickGraphic(*center)) != button) continue;
    out.push_back({TapTarget::Kind::Button, *center, object, PathOf(*object)});
  }
  return out;
}

// Yields at most one entry per collider, with the first of seven points that passes every test.
// The returned screen point is therefore the tested one and may lie off the centre.
std::vector<TapTarget> WorldTargets(const Scene& scene) {
  (void)scene;
  std::vector<TapTarget> out;
  const Camera* camera = Camera::Main();
  if (!camera) return out;
  const unsigned mask = Layers::Mask(Layers::NameToLayer("ClickTrigger"));
  for (Collider* collider : Physics::Colliders()) {
    const GameObject& object = collider->GetGameObject();
    if (!(Layers::Mask(object.Layer()) & mask)) continue;
    // The centre first; when a label or the like covers it, points half-way
    // to the shape's sides, as a person taps beside a price tag.
    const WorldShape shape = collider->ComputeWorldShape();
    const bool box = shape.kind == WorldShape::Kind::Box;
    const float r = shape.radius * 0.5f;
    // Half of each half extent, turned with the box: a half extent of 2 puts points 1 unit either
    // side of the centre, well inside the shape. Other shapes use half their radius along the
    // world axes.
    const Vec3 ax = box ? shape.rotation * Vec3{shape.halfExtents.x * 0.5f, 0, 0} : Vec3{r, 0, 0};
    const Vec3 ay = box ? shape.rotation * Vec3{0, shape.halfExtents.y * 0.5f, 0} : Vec3{0, r, 0};
    const Vec3 az = box ? shape.rotation * Vec3{0, 0, shape.halfExtents.z * 0.5f} : Vec3{0, 0, r};
    const Vec3 offsets[] = {{0, 0, 0}, ax, ax * -1.0f, ay, ay * -1.0f, az, az * -1.0f};
    for (const Vec3& offset : offsets) {
      const Vec3 s = camera->WorldToScreenPoint(shape.center + offset);
      const Vec2 p{s.x, s.y};
      if (s.z <= 0.0f || !OnScreen(p)) continue;
      if (UiEventSystem::PickGraphic(p)) continue;  // a UI hit does not reach the scene
      RaycastHit hit;
      // The mask limits the ray to tap targets, so scenery on other layers does not block it. A
      // hit on a different target means that one would receive the tap, and the next offset is
      // tried.
      if (!Physics::Raycast(camera->ScreenPointToRay(p), camera->FarClipPlane(), mask, hit) || hit.collider != collider)
        continue;
      out.push_back({TapTarget::Kind::World, p, &object, PathOf(object)});
      break;
    }
  }
  return out;
}

// Buttons come first, and the world targets with their raycasts are computed only when no button
// matches.
std::optional<TapTarget> Find(const Scene& scene, const TargetPattern& pattern) {
  for (auto& t : Buttons(scene))
    if (Matches(*t.object, pattern)) return t;
  for (auto& t : WorldTargets(scene))
    if (Matches(*t.object, pattern)) return t;
  return std::nullopt;
}

// Makes no screen or cover test, so it can locate a target the camera does not yet show.
std::optional<std::pair<std::string, Vec3>> WorldPoint(const Scene& scene, const TargetPattern& pattern) {
  // A button of a panel hanging in the world (a world-space canvas).
  std::vector<const GameObject*> objects;
  for (const auto& root : scene.Roots()) Walk(root->GetTransform(), objects);
  for (const GameObject* object : objects) {
    const Button* button = object->GetComponent<Button>();
    const RectTransform* rect = object->GetComponent<RectTransform>();
    if (!button || !rect || !Matches(*object, pattern)) continue;
    const Canvas* canvas = rect->GetCanvas();
    // Screen-space buttons have no place in the world to return.
    if (!canvas || canvas->GetRenderMode() != RenderMode::WorldSpace) continue;
    std::array<Vec3, 4> corners;
    rect->GetWorldCorners(corners);
    return std::make_pair(PathOf(*object), (corners[0] + corners[2]) * 0.5f);
  }
  const unsigned mask = Layers::Mask(Layers::NameToLayer("ClickTrigger"));
  for (Collider* collider : Physics::Colliders()) {
    const GameObject& object = collider->GetGameObject();
    if ((Layers::Mask(object.Layer()) & mask) && Matches(object, pattern))
      return std::make_pair(PathOf(object), collider->ComputeWorldShape().center);
  }
  return std::nullopt;
}

// Tries points in steps of a tenth of the screen, in square rings out to 0.3 from the centre. On a
// width of 750 they run from 150 to 600.
std::optional<Vec2> OpenGround(const Scene& scene, Vec2 move) {
  (void)scene;
  const Camera* camera = Camera::Main();
  if (!camera) return std::nullopt;
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  const unsigned mask = Layers::Mask(Layers::NameToLayer("ClickTrigger"));
  // A grid over the middle of the screen, nearest the centre first.
  for (int ring = 0; ring <= 3; ++ring)
    for (int gx = -ring; gx <= ring; ++gx)
      for (int gy = -ring; gy <= ring; ++gy) {
        // Skips the inner cells that earlier rings have tried: ring 2 loops over 25 cells and
        // tests the outer 16.
        if (std::max(std::abs(gx), std::abs(gy)) != ring) continue;
        const Vec2 p{w * (0.5f + 0.1f * static_cast<float>(gx)), h * (0.5f + 0.1f * static_cast<float>(gy))};
        const Vec2 end = p + move;
        // Only the end needs the screen test, since p itself lies between 0.2 and 0.8 of each
        // side. The end also keeps one pixel away from the left and bottom edges.
        if (!OnScreen(end) || end.x < 1.0f || end.y < 1.0f) continue;
        if (UiEventSystem::PickGraphic(p)) continue;
        RaycastHit hit;
        if (Physics::Raycast(camera->ScreenPointToRay(p), 1000.0f, mask, hit)) continue;
        return p;
      }
  return std::nullopt;
}

// Returns the first match in Walk's order, whether or not it can be seen or tapped, and nullptr if
// there is none.
const GameObject* FindObject(const Scene& scene, const TargetPattern& pattern) {
  std::vector<const GameObject*> objects;
  for (const auto& root : scene.Roots()) Walk(root->GetTransform(), objects);
  for (const GameObject* object : objects)
    if (Matches(*object, pattern)) return object;
  return nullptr;
}

}  // namespace TapTargets
}  // namespace reaper
