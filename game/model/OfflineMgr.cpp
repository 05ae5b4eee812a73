#include "game/model/OfflineMgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/model/ModelHooks.h"

namespace reaper {
namespace {

// Seconds from `stamp` to `now`; 0 when never stamped. A stamp before 1970 was
// never written by the game (a damaged save), so it counts nothing either. The
// difference saturates instead of overflowing when a stamp is absurdly far in
// the future.
std::int64_t SecondsSince(std::int64_t stamp, std::int64_t now) {
  if (stamp <= 0) return 0;
  std::int64_t away = 0;
  if (__builtin_sub_overflow(now, stamp, &away)) return std::numeric_limits<std::int64_t>::min();
  return away;
}

}  // namespace

void OfflineMgr::Init() {
  m_offlineDate = LocalSave::GetLong(OFFLINE_DATE_KEY, "0");
  if (m_offlineDate < 0)
    Log::Warning("OfflineMgr: the stored stamp " + std::to_string(m_offlineDate) +
                 " lies before 1970; the time away is not counted");
  hasInit = true;
}

void OfflineMgr::SetOfflineDate(std::int64_t stamp) {
  m_offlineDate = stamp;
  LocalSave::SetLong(OFFLINE_DATE_KEY, stamp);
}

std::int64_t OfflineMgr::CountOffTime(std::int64_t& trueOfflineTime) const {
  // A clock set back counts nothing, as on return.
  trueOfflineTime = std::max<std::int64_t>(SecondsSince(m_offlineDate, TimeMgr::GetTimeStamp(true)), 0);
  return std::min<std::int64_t>(trueOfflineTime, maxOffTime);
}

void OfflineMgr::Stamp() {
  if (hasInit) SetOfflineDate(TimeMgr::GetTimeStamp(true));
}

void OfflineMgr::OnPause(bool pause) {
  if (!hasInit) return;
  if (pause) {
    Stamp();
    return;
  }
  const std::int64_t now = TimeMgr::GetTimeStamp(true);
  std::int64_t away = SecondsSince(m_offlineDate, now);
  if (away < 0) {
    // The device clock was set back while we were away: count nothing, so a
    // house never gains build time and no reward is offered. The magnitude is
    // taken unsigned: the most negative difference has no positive twin.
    const std::uint64_t behind = 0u - static_cast<std::uint64_t>(away);
    Log::Warning("OfflineMgr: the clock is " + std::to_string(behind) +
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
