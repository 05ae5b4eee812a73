#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace reaper {

class GameObject;
class RectTransform;
class Scene;

// Where a person would tap: the screen point (pixels, bottom-left origin)
// of a button or of a world tap target, found the way a person finds it,
// by what is on screen and not covered.
struct TapTarget {
  enum class Kind { Button, World };
  Kind kind = Kind::Button;
  Vec2 screen;
  const GameObject* object = nullptr;
  std::string name;  // the object's path from its scene root, for the log
};

// A target described by names along its line of parents, outermost first:
// each part is a prefix of the name of the object itself (the last part) or
// of one of its parents, in order, not necessarily adjacent. A part that
// starts with '@' names a component type instead (e.g. "@PeopleProxy").
// {"grave_03", "Add"} is grave 3's unlock target; {"uiUpgradeGrave", "btnUnlock"}
// the unlock button of any grave's panel.
using TargetPattern = std::vector<std::string_view>;

namespace TapTargets {
// Every active, interactable button that takes a tap at its own centre
// (nothing drawn over it), in scene order.
std::vector<TapTarget> Buttons(const Scene& scene);
// Every live collider on the "ClickTrigger" layer in front of the main
// camera, on screen, under no UI, that a tap at its projected centre reaches.
std::vector<TapTarget> WorldTargets(const Scene& scene);
// The first button, then the first world target, that matches.
std::optional<TapTarget> Find(const Scene& scene, const TargetPattern& pattern);
bool Matches(const GameObject& object, const TargetPattern& pattern);
// The object's path from its scene root ("UIRoot/Win_Main/Root/Bottom/btnUpgrade").
std::string PathOf(const GameObject& object);
// The screen point of the pivot of a UI rectangle (where a pointer points),
// or nullopt outside a canvas or behind the camera.
std::optional<Vec2> PivotOnScreen(const RectTransform& rect);
// The first active button on a panel in the world (a world-space canvas),
// else the first live tap target (a collider on "ClickTrigger"), that
// matches, on screen or not: its path and its centre in the world.
std::optional<std::pair<std::string, Vec3>> WorldPoint(const Scene& scene, const TargetPattern& pattern);
// A screen point where a press reaches neither a control nor a tap target,
// and from which `move` stays on screen: where a drag of the view starts.
std::optional<Vec2> OpenGround(const Scene& scene, Vec2 move);
// The first active object in the scene whose line of parents matches.
const GameObject* FindObject(const Scene& scene, const TargetPattern& pattern);
}  // namespace TapTargets

}  // namespace reaper
