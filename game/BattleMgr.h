#pragma once

#include "game/GameState.h"
#include "game/core/Singleton.h"

namespace reaper {

// Starts the simulation once the main window is up.
class BattleMgr : public Singleton<BattleMgr> {
 public:
  void Init() {}
  void Clear() {}
  void InitMsg() {}
  void ClearMsg() {}

  // Accounts the time away, opens the tutorial window while the tutorial
  // runs, then announces StartBattle (the tutorial shows its step, the
  // reapers are made).
  void StartBattle();

  BattleState state = BattleState::Wait;
};

}  // namespace reaper
