#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "game/model/UnlockState.h"

namespace reaper {

// One house of a world: bought with gold, then built on a real-time timer
// (which also runs while the game is closed), then completed; from then on it
// releases a person every 1.5 s while the scene has room.
class HouseItemInfo {
 public:
  static constexpr std::string_view UNLOCK_STATE = "UNLOCK_STATE";
  static constexpr std::string_view UNLOCK_LEFT = "UNLOCK_LEFT";

  HouseItemInfo(int worldIndex, int curIndex);
  HouseItemInfo(const HouseItemInfo&) = delete;
  HouseItemInfo& operator=(const HouseItemInfo&) = delete;

  // "House_{world}_{house}_{key}".
  std::string GetKey(std::string_view key) const;

  reaper::UnlockState GetState() const { return m_state; }
  void SetState(reaper::UnlockState state);
  // Seconds of building left, saved as a float.
  float GetUnlockLeft() const { return m_unlockLeft; }
  void SetUnlockLeft(float seconds);
  bool ReadyToUnlock() const { return readyToUnlock; }

  void Update();
  // 0 for house 0; else the unlock price of grave slot 2 x curIndex of the current world.
  double GetUnlockCost() const;
  bool CheckCanUnlock() const;
  // Buys the house and starts building.
  void SetToWait();
  // The build is over (timer, offline time or an advertisement's skip).
  void SetToReady();
  // Completes the house: people come from it from now on.
  void Unlock();
  // Time away, in seconds; only a positive time shortens the build (a clock
  // set backwards never adds build time).
  void MinusOfflineTime(std::int64_t seconds);

  const int worldIndex;
  const int curIndex;

  float createTimer = 0.0f;      // seconds since the last person was released
  float createDuration = 1.5f;   // seconds between people
  float totalUnlockTime = 0.0f;  // full build, seconds (table minutes x 60)

  Event<> createAction;
  Event<float> refreshTimeAction;  // seconds left
  Event<> readyAction;

 private:
  std::string keyState_;
  std::string keyLeft_;  // kept: the build timer writes it every frame
  reaper::UnlockState m_state = reaper::UnlockState::Lock;
  float m_unlockLeft = 0.0f;
  bool readyToUnlock = false;
};

}  // namespace reaper
