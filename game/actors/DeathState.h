#pragma once

namespace reaper {

// What a reaper is doing. No transition enters WaitGrave; it is kept so the
// numbering stays that of the saved and logged values.
enum class DeathState : int {
  Idle = 0,
  MoveToKill = 1,
  MoveFrontKill = 2,
  KillPeople = 3,
  MoveToTakeGhost = 4,
  TakeGhost = 5,
  MoveToSubmit = 6,
  WaitGrave = 7,
};

}  // namespace reaper
