// A scene template of any shape: instantiated with every engine component
// type, then stepped for a few frames of play.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/anim/AnimComponents.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace reaper;
  fuzz::QuietLog();
  // A static initialiser runs once per process, so the component types are registered before the
  // first Instantiate and not again on later inputs.
  static const bool registered = [] {
    RegisterUiComponents();
    RegisterAnimComponents();
    RegisterPhysicsComponents();
    RegisterNavComponents();
    return true;
  }();
  (void)registered;
  // With exceptions off, malformed text comes back as a discarded value, which ends the run on the
  // next line.
  nlohmann::json root = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return 0;
  Engine engine;
  // Both are built on the engine and declared after it, so they are destroyed before it.
  TweenManager tweens{&engine};
  PhysicsWorld physics{engine};
  GameObject* go = engine.GetScene().Instantiate(Template("fuzz", std::move(root)));
  for (int frame = 0; frame < 4; ++frame) engine.Step();
  // Instantiate's result is tested for null first. The step that follows then runs with the object
  // switched off.
  if (go) go->SetActive(false);
  engine.Step();
  return 0;
}
