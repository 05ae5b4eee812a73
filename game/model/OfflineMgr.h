#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/Singleton.h"

namespace reaper {

// Stamps the moment the game goes away and, on return, measures the time
// away (wall clock, whole seconds): the whole time goes to the house build
// timers, and from 300 s away the offline window offers 300 s of income.
class OfflineMgr : public Singleton<OfflineMgr> {
 public:
  static constexpr std::string_view OFFLINE_DATE_KEY = "OfflineDate";

  // Start-up step 12.
  void Init();
  void Clear() {}
  void InitMsg() {}
  void ClearMsg() {}

  // Focus lost or quit (true), focus back or play starting (false). Does
  // nothing before Init.
  void OnPause(bool pause);
  // Stamps now as the moment the game went away: at focus loss, at quit and
  // at every save while playing, so that after a crash the time away counts
  // from the last save. Does nothing before Init.
  void Stamp();
  // Seconds counted for the reward (at most maxOffTime); `trueOfflineTime`
  // gets the whole time away (0 when never stamped or when the clock was set
  // back since).
  std::int64_t CountOffTime(std::int64_t& trueOfflineTime) const;

  // Seconds since 1970 UTC of the last time the game went away; 0 = never.
  std::int64_t OfflineDate() const { return m_offlineDate; }
  void SetOfflineDate(std::int64_t stamp);

  bool hasInit = false;
  int maxOffTime = 300;      // seconds the reward counts at most
  int showWindowTime = 300;  // seconds away before the window opens

 private:
  std::int64_t m_offlineDate = 0;
};

}  // namespace reaper
