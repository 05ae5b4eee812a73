#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace reaper {
class Animator;
}

namespace reaper::test {

// Keeps a door open while agents are inside this object's trigger: counts
// the NavMeshAgents that entered and have not left, and sets the door
// animator's bool to whether any is inside. Other colliders passing through
// (or the agents' own contacts with each other) are not counted.
//
// Template keys: "door" (path of the Animator's object below the sensor's
// root object) and "parameter" (the bool, default "Open").
class DoorSensor : public Component {
  REAPER_COMPONENT(DoorSensor)

  int Inside() const { return inside_; }
  // Agents that ever came in.
  int Entries() const { return entries_; }
  // Most agents inside at once.
  int MostInside() const { return mostInside_; }

  void Read(const nlohmann::json& properties) override;
  void OnTriggerEnter(Component& other) override;
  void OnTriggerExit(Component& other) override;

 private:
  Animator* Door();
  void Apply();

  std::string doorPath_;
  std::string parameter_ = "Open";
  int inside_ = 0;
  int entries_ = 0;
  int mostInside_ = 0;
  bool warned_ = false;
};

}  // namespace reaper::test
