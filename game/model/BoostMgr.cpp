/*
 * Counts play time outside the tutorial while no offer is out, announces an offer on the message
 * bus at 60 s, then holds still until HideFlyReward lowers the flag. SaveGame separately stamps
 * each listed BoostType with the current time.
 */
#include "game/model/BoostMgr.h"

#include <string>

#include "engine/run/Time.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/model/BoostType.h"
#include "game/model/GuideMgr.h"

namespace reaper {

void BoostMgr::InitMsg() {
  Send::RegisterMsg(SendType::HideFlyReward, this, &BoostMgr::OnHideFlyReward);
  Send::RegisterMsg(SendType::SaveGame, this, &BoostMgr::OnSaveGame);
}

void BoostMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::HideFlyReward, this, &BoostMgr::OnHideFlyReward);
  Send::UnregisterMsg(SendType::SaveGame, this, &BoostMgr::OnSaveGame);
}

void BoostMgr::UpdateFlyTime() {
  if (GuideMgr::Instance().IsGuide() || IsShowFly) return;
  curShowFlyTime += Time::DeltaTime();
  if (curShowFlyTime >= MAX_SHOW_FLY_TIME) {
    curShowFlyTime = 0.0f;
    // Raised before the send, so a HideFlyReward sent from inside a ShowFlyReward handler still
    // leaves the flag down.
    IsShowFly = true;
    Send::SendMsg(SendType::ShowFlyReward, Send::Empty());
  }
}

void BoostMgr::OnHideFlyReward(MsgArgs) { IsShowFly = false; }

void BoostMgr::OnSaveGame(MsgArgs) {
  const std::int64_t now = TimeMgr::GetTimeStamp(true);
  for (const auto& entry : EnumNames<BoostType>::kEntries)
    LocalSave::SetLong(std::string(BOOST_LAST_TIME) + std::string(entry.name), now);
}

}  // namespace reaper
