#include "game/BattleMgr.h"

#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "game/model/OfflineMgr.h"

namespace reaper {

void BattleMgr::StartBattle() {
  state = BattleState::Game;
  // The time away is accounted now, at start-up.
  OfflineMgr::Instance().OnPause(false);
  // The tutorial pointer window is not built yet; when it is, it opens here
  // while GuideMgr::Instance().IsGuide().
  Send::SendMsg(SendType::StartBattle, Send::Empty());
}

}  // namespace reaper
