#include "game/GameStateMgr.h"

#include <string>

#include "engine/base/Log.h"
#include "game/BattleMgr.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

void GameStateMgr::SwitchState(GameState state) {
  if (state == curState) Log::Error("The Same State, Please Check Code");
  preState = curState;
  curState = state;
  for (int group = 0; group < kGameStateCount; ++group) WindowMgr::Instance().CloseGroupWindow(group);
  switch (curState) {
    case GameState::None:
      break;
    case GameState::Loading:
      WindowMgr::Instance().OpenWindow<LoadingWindow>();
      break;
    case GameState::Main:
      WindowMgr::Instance().OpenWindow<MainWindow>();
      break;
    case GameState::Battle:
      // The battle window belongs to a template module that is not built.
      BattleMgr::Instance().StartBattle();
      break;
    case GameState::GameOver:
      // The game-over window belongs to a template module that is not built.
      break;
    default:
      Log::Error("Undefined:" + std::to_string(static_cast<int>(curState)));
      break;
  }
}

}  // namespace reaper
