#include "game/model/OfflineMgr.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/model/ModelHooks.h"

namespace reaper {

void OfflineMgr::Init() {
  m_offlineDate = LocalSave::GetLong(OFFLINE_DATE_KEY, "0");
  hasInit = true;
}

void OfflineMgr::SetOfflineDate(std::int64_t stamp) {
  m_offlineDate = stamp;
  LocalSave::SetLong(OFFLINE_DATE_KEY, stamp);
}

std::int64_t OfflineMgr::CountOffTime(std::int64_t& trueOfflineTime) const {
  trueOfflineTime = m_offlineDate == 0 ? 0 : TimeMgr::GetTimeStamp(true) - m_offlineDate;
  return std::min<std::int64_t>(trueOfflineTime, maxOffTime);
}

void OfflineMgr::OnPause(bool pause) {
  if (!hasInit) return;
  const std::int64_t now = TimeMgr::GetTimeStamp(true);
  if (pause) {
    SetOfflineDate(now);
    return;
  }
  std::int64_t away = m_offlineDate == 0 ? 0 : now - m_offlineDate;
  if (away < 0) {
    // The device clock was set back while we were away: count nothing, so a
    // house never gains build time and no reward is offered.
    Log::Warning("OfflineMgr: the clock is " + std::to_string(-away) +
                 " s behind the last stamp; no time away counted");
    away = 0;
  }
  const std::int64_t counted = std::min<std::int64_t>(away, maxOffTime);
  Log::Info("OffTime :" + std::to_string(counted));
  SetOfflineDate(now);  // a second return right after counts 0
  Send::SendMsg(SendType::MinusOfflineTime, {MsgValue(away)});
  if (counted >= showWindowTime) {
    if (ModelHooks::openOfflineWindow)
      ModelHooks::openOfflineWindow(counted);
    else
      Log::Warning("OfflineMgr: no offline window is set up; the offline reward is not offered");
  }
}

}  // namespace reaper
