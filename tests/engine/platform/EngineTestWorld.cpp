/*
 * Builds a test scene in stages inside a caller's engine: component types are registered, the door
 * controller is read, the JSON template is instantiated, the navigation mesh is built, and
 * pointers to the parts are looked up. Each stage needs the one before it, so a failed one records
 * its reason and returns, leaving later pointers null. Nothing is thrown for these failures;
 * callers check the error text before using any part.
 */
#include "EngineTestWorld.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "DoorSensor.h"
#include "ParticleStopCounter.h"
#include "PointWalker.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/run/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiComponents.h"

namespace reaper::test {

void RegisterTestWorldComponents() {
  RegisterUiComponents();
  RegisterRenderComponents();
  RegisterAnimComponents();
  RegisterNavComponents();
  RegisterPhysicsComponents();
  ComponentRegistry::Register<PointWalker>();
  ComponentRegistry::Register<DoorSensor>();
  ComponentRegistry::Register<ParticleStopCounter>();
}

EngineTestWorld::EngineTestWorld(Engine& engine) : physics_(engine) {
  RegisterTestWorldComponents();
  // The door's controller lives with the test assets, while sprites come from
  // the game's folder: it is read once from there, and the controller cache
  // hands it to the template's animator.
  const std::filesystem::path root = Resources::Root();
  // The root is process-wide state, so it is put back before the result is tested; an early return
  // then can't leave later loads pointing at the test folder.
  Resources::SetRoot(REAPER_TEST_ASSETS_DIR);
  const bool controllerRead = !AnimatorController::Load("Anim/TestDoor")->placeholder;
  Resources::SetRoot(root);
  if (!controllerRead) {
    Fail("tests/assets/Anim/TestDoor.json is missing or unusable");
    return;
  }

  std::ifstream in(std::string(REAPER_TEST_ASSETS_DIR) + "/EngineTestWorld.json");
  if (!in) {
    Fail("tests/assets/EngineTestWorld.json is missing");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text yields a discarded value, which the next check
  // catches.
  const nlohmann::json data = nlohmann::json::parse(text.str(), nullptr, false);
  if (data.is_discarded()) {
    Fail("tests/assets/EngineTestWorld.json is not JSON");
    return;
  }
  this->root = engine.GetScene().Instantiate(Template("EngineTestWorld", data));
  if (!this->root) {
    Fail("the world did not instantiate");
    return;
  }

  const NavMeshBuildResult built = mesh.Build(engine.GetScene());
  if (!built.Ok()) {
    Fail("the navigation mesh did not build: " + built.message);
    return;
  }

  // A miss doesn't stop the remaining lookups. If both Agents/Blue and Door/Hinge were absent, the
  // error would name Agents/Blue.
  blue = Find<PointWalker>("Agents/Blue");
  yellow = Find<PointWalker>("Agents/Yellow");
  white = Find<PointWalker>("Agents/White");
  sensor = Find<DoorSensor>("Door/Sensor");
  door = Find<Animator>("Door/Hinge");
  burst = Find<ParticleSystem>("Burst");
  burstStops = Find<ParticleStopCounter>("Burst");
  if (door) hinge = &door->GetTransform();
  if (hinge) leaf = hinge->Find("Leaf");
  if (!leaf && error_.empty()) Fail("no Door/Hinge/Leaf");
}

EngineTestWorld::~EngineTestWorld() = default;

// Keeps only the first reason, since later failures often follow from it.
void EngineTestWorld::Fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
}

// Paths start below root, which must be non-null. A missing object and a missing component give
// the same message and a null result.
template <class T>
T* EngineTestWorld::Find(std::string_view path) {
  Transform* t = root->GetTransform().Find(path);
  T* c = t ? t->GetGameObject().GetComponent<T>() : nullptr;
  if (!c) Fail("no " + std::string(T::StaticTypeName()) + " at " + std::string(path));
  return c;
}

}  // namespace reaper::test
