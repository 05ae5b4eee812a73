#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {
class NavMeshAgent;
}

namespace reaper::test {

// Walks the NavMeshAgent on its object through a list of points, one after
// the other: the next point is given once the agent has arrived at the
// current one (the path left is within its stopping distance plus
// Tolerance()). After the last point the agent stands there and the
// particle system named by "arrivalBurst" plays, once.
//
// Template keys: "points" [[x, y, z], ...] in world units, "tolerance"
// (world units, default 0.05) and "arrivalBurst" (path of an object below
// the walker's root object, with a ParticleSystem).
class PointWalker : public Component {
  REAPER_COMPONENT(PointWalker)

  struct Arrival {
    int point = 0;
    double time = 0;  // Time::Now() of the frame the arrival was seen
    Vec3 position;    // where the agent stood then
  };

  const std::vector<Vec3>& Points() const { return points_; }
  void SetPoints(std::vector<Vec3> points) { points_ = std::move(points); }
  float Tolerance() const { return tolerance_; }
  // Arrivals in the order they happened.
  const std::vector<Arrival>& Arrivals() const { return arrivals_; }
  bool Finished() const { return !points_.empty() && next_ >= static_cast<int>(points_.size()); }

  void Read(const nlohmann::json& properties) override;
  void Start() override;
  void Update() override;

 private:
  void Head(int index);

  std::vector<Vec3> points_;
  float tolerance_ = 0.05f;
  std::string burstPath_;
  std::vector<Arrival> arrivals_;
  int next_ = 0;          // the point being walked to
  bool walking_ = false;  // a destination was given and not reached yet
  NavMeshAgent* agent_ = nullptr;
};

}  // namespace reaper::test
