#include "game/BattleMgr.h"

#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "game/model/OfflineMgr.h"
#include "game/ui/GuideWindow.h"

namespace reaper {

void BattleMgr::StartBattle() {
  state = BattleState::Game;
  // The time away is accounted now, at start-up.
  OfflineMgr::Instance().OnPause(false);
  GuideWindow::OpenIfGuiding();
  Send::SendMsg(SendType::StartBattle, Send::Empty());
}

}  // namespace reaper
