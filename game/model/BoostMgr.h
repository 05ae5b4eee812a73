#pragma once

#include <string_view>

#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"

namespace reaper {

// The flying-offer clock: outside the tutorial, 60 s of play after the last
// offer went away a new one is announced (ShowFlyReward); the icon reports
// HideFlyReward when it goes. Also stamps the dormant boost timers at the
// save points.
class BoostMgr : public Singleton<BoostMgr> {
 public:
  static constexpr float MAX_SHOW_FLY_TIME = 60.0f;
  static constexpr std::string_view BOOST_LAST_TIME = "BoostLastTime_";

  // Start-up step 11.
  void Init() { InitMsg(); }
  void Clear() { ClearMsg(); }
  void InitMsg();
  void ClearMsg();
  void Update() { UpdateFlyTime(); }
  void UpdateFlyTime();

  // Bus handlers.
  void OnHideFlyReward(MsgArgs args);
  // Writes now under "BoostLastTime_" + each boost kind's name.
  void OnSaveGame(MsgArgs args);

  bool IsShowFly = false;  // an offer is out
  float curShowFlyTime = 0.0f;
};

}  // namespace reaper
