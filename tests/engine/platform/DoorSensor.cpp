/*
 * Trigger callbacks from agents adjust a running count, and each counted change looks the door up
 * afresh and writes its animator bool; counting goes on even when no door is found.
 */
#include "DoorSensor.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"

namespace reaper::test {
namespace {
bool IsAgent(const Component& collider) { return collider.GetGameObject().GetComponent<NavMeshAgent>() != nullptr; }
}  // namespace

void DoorSensor::Read(const nlohmann::json& p) {
  if (!p.is_object()) return;
  // A missing or non-string key keeps the current value.
  if (auto it = p.find("door"); it != p.end() && it->is_string()) doorPath_ = it->get<std::string>();
  if (auto it = p.find("parameter"); it != p.end() && it->is_string()) parameter_ = it->get<std::string>();
}

// Looked up on each use: a pointer kept from Awake would outlive a door the scene replaced.
Animator* DoorSensor::Door() {
  Transform* t = GetTransform().Root()->Find(doorPath_);
  Animator* door = t ? t->GetGameObject().GetComponent<Animator>() : nullptr;
  // One warning per sensor, since this runs on each counted enter and exit.
  if (!door && !warned_) {
    warned_ = true;
    Log::Warning("DoorSensor on \"" + GetGameObject().Name() + "\": no animator at \"" + doorPath_ + "\"");
  }
  return door;
}

void DoorSensor::Apply() {
  // With two agents inside, one leaving gives 1 > 0, so the bool stays true.
  if (Animator* door = Door()) door->SetBool(parameter_, inside_ > 0);
}

void DoorSensor::OnTriggerEnter(Component& other) {
  if (!IsAgent(other)) return;
  ++inside_;
  ++entries_;
  mostInside_ = std::max(mostInside_, inside_);
  Apply();
}

void DoorSensor::OnTriggerExit(Component& other) {
  // Without the zero check an unmatched exit would give -1, and the next enter 0 > 0, false.
  if (!IsAgent(other) || inside_ == 0) return;
  --inside_;
  Apply();
}

}  // namespace reaper::test
