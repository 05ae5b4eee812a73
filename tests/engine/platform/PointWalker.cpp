/*
 * Steers an agent along its points: Start finds the agent and heads for point 0, then Update waits
 * for arrival, records it and heads for the next point. Both go through Head, the one place that
 * moves the index and sets the walking flag. Template points must be read before Start, which
 * otherwise finds nothing to head for.
 */
#include "PointWalker.h"

#include <nlohmann/json.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"

namespace reaper::test {

void PointWalker::Read(const nlohmann::json& p) {
  if (!p.is_object()) return;
  if (auto it = p.find("points"); it != p.end() && it->is_array()) {
    points_.clear();
    for (const auto& v : *it) {
      // A dropped point leaves no gap: later ones move up, so arrival indices count kept points.
      if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        Log::Warning("PointWalker on \"" + GetGameObject().Name() + "\": a point must be [x, y, z]; skipped");
        continue;
      }
      points_.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    }
  }
  if (auto it = p.find("tolerance"); it != p.end() && it->is_number() && it->get<float>() >= 0)
    tolerance_ = it->get<float>();
  if (auto it = p.find("arrivalBurst"); it != p.end() && it->is_string()) burstPath_ = it->get<std::string>();
}

void PointWalker::Start() {
  agent_ = GetGameObject().GetComponent<NavMeshAgent>();
  if (!agent_) {
    Log::Warning("PointWalker on \"" + GetGameObject().Name() + "\" has no NavMeshAgent; it stays put");
    return;
  }
  Head(0);
}

void PointWalker::Head(int index) {
  next_ = index;
  walking_ = false;
  // Past the last point the walking flag stays false, which stops Update and keeps the burst from
  // playing twice.
  if (next_ >= static_cast<int>(points_.size())) return;
  walking_ = agent_->SetDestination(points_[static_cast<std::size_t>(next_)]);
}

void PointWalker::Update() {
  if (!agent_ || !walking_) return;
  // With stopping distance 0.5 and tolerance 0.05, 0.55 left counts as arrived.
  if (agent_->RemainingDistance() > agent_->StoppingDistance() + tolerance_) return;
  arrivals_.push_back({next_, Time::Now(), agent_->GetTransform().Position()});
  Head(next_ + 1);
  if (!Finished() || burstPath_.empty()) return;
  Transform* burst = GetTransform().Root()->Find(burstPath_);
  ParticleSystem* ps = burst ? burst->GetGameObject().GetComponent<ParticleSystem>() : nullptr;
  if (ps)
    ps->Play();
  else
    Log::Warning("PointWalker on \"" + GetGameObject().Name() + "\": no particle system at \"" + burstPath_ + "\"");
}

}  // namespace reaper::test
