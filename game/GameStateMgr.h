#pragma once

#include "game/GameState.h"
#include "game/core/Singleton.h"

namespace reaper {

// The coarse state of the game; each state owns one window. The game goes
// None -> Loading -> Main at start-up and stays in Main.
class GameStateMgr : public Singleton<GameStateMgr> {
 public:
  void Init() {}
  void Clear() {}

  // Closes every open window of groups 0..4, then opens the new state's window.
  // Switching to the current state logs an error and switches again.
  void SwitchState(GameState state);

  GameState curState = GameState::None;
  GameState preState = GameState::None;
};

}  // namespace reaper
