#pragma once

namespace reaper {

// Where a person is in its life: walking out of its house, wandering,
// pausing between two walks, or dead (its ghost is on the way).
enum class PeopleState : int {
  Idle = 0,
  MoveOutHouse = 1,
  MoveAround = 2,
  MoveWait = 3,
  Dead = 4,
};

}  // namespace reaper
