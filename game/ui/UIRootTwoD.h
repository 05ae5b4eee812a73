#pragma once

#include "engine/scene/Component.h"
#include "game/ui/WindowType.h"

namespace reaper {

class Canvas;
class GameObject;

// The UI root in the scene ("ui/UIRoot"): four layer canvases, one per
// WindowType, under which windows are parented. Later children of a canvas
// draw over earlier ones.
class UIRootTwoD final : public Component {
  REAPER_COMPONENT(UIRootTwoD)

  static UIRootTwoD* Instance() { return instance_; }
  // The root, instantiated from "ui/UIRoot" when there is none yet; nullptr
  // (logged) when the asset is missing.
  static UIRootTwoD* EnsureCreated();

  // Makes `window` a child of the canvas of `type`, keeping its local placement.
  void SortWindow(GameObject* window, WindowType type);

  void Awake() override;
  void OnDestroy() override;

  Canvas* normalCanvas = nullptr;
  Canvas* modalCanvas = nullptr;
  Canvas* tipCanvas = nullptr;
  Canvas* systemCanvas = nullptr;

 private:
  static inline UIRootTwoD* instance_ = nullptr;
};

}  // namespace reaper
