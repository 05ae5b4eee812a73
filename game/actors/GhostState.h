#pragma once

namespace reaper {

// A ghost's road: following its reaper, wandering as a stray, walking to and
// standing in a grave's queue, counting at its head, walking in, sinking.
enum class GhostState : int {
  Idle = 0,
  Follow = 1,
  MoveAround = 2,
  MoveWait = 3,
  MoveToLine = 4,
  WaitLine = 5,
  EnterCount = 6,
  MoveEnter = 7,
  Enter = 8,
};

}  // namespace reaper
