#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"

namespace reaper {
class Animator;
class Engine;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace reaper

namespace reaper::test {

class DoorSensor;
class ParticleStopCounter;
class PointWalker;

// Makes the engine's component families and the test world's own
// components (PointWalker, DoorSensor, ParticleStopCounter) known to templates.
void RegisterTestWorldComponents();

// The engine test world (tests/assets/EngineTestWorld.json) live in an
// engine: a walled ground with a doorway, a crate and a pillar, three agents
// walking their points, a door that opens while an agent is in its sensor,
// and a one-shot burst that plays when the blue agent arrives. Building it
// instantiates the template, installs physics and builds the navigation mesh;
// Error() is empty when all of that worked and every part was found.
// Destroy it before the engine.
class EngineTestWorld {
 public:
  explicit EngineTestWorld(Engine& engine);
  ~EngineTestWorld();
  EngineTestWorld(const EngineTestWorld&) = delete;
  EngineTestWorld& operator=(const EngineTestWorld&) = delete;

  const std::string& Error() const { return error_; }

  GameObject* root = nullptr;
  PointWalker* blue = nullptr;    // through the doorway, then the burst
  PointWalker* yellow = nullptr;  // through the doorway the other way, slower
  PointWalker* white = nullptr;   // to and fro behind the wall
  DoorSensor* sensor = nullptr;
  Animator* door = nullptr;  // on the hinge
  Transform* hinge = nullptr;
  Transform* leaf = nullptr;
  ParticleSystem* burst = nullptr;
  ParticleStopCounter* burstStops = nullptr;
  NavMesh mesh;

 private:
  void Fail(std::string why);
  template <class T>
  T* Find(std::string_view path);

  PhysicsWorld physics_;
  std::string error_;
};

}  // namespace reaper::test
