#pragma once

namespace reaper {

// Notices an agent that no longer gets closer to where it walks: the mesh
// does not reach the spot, or something holds it. Each walker feeds it its
// distance to the goal every frame it walks; Tick says when to give up.
class NavProgressWatch {
 public:
  // Seconds without coming 0.25 units closer before a walk counts as stuck.
  static constexpr float kPatience = 4.0f;
  static constexpr float kProgress = 0.25f;

  // A new goal: the count starts again.
  void Restart() {
    best_ = -1.0f;
    stalled_ = 0.0f;
  }
  // True once the walker has made no progress for kPatience seconds; the
  // watch then restarts, so a walker that keeps failing is told again later.
  bool Tick(float deltaTime, float distance);

 private:
  float best_ = -1.0f;
  float stalled_ = 0.0f;
};

}  // namespace reaper
