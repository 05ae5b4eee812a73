#pragma once

#include <string_view>

#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"
#include "game/model/ADType.h"

namespace reaper {

// The three timed boosts a rewarded advertisement grants (300 s each, not
// saved: a restart ends them) and the gate before which no interstitial is
// asked for: 180 s of play on the very first run, 60 s on later runs.
class ADMgr : public Singleton<ADMgr> {
 public:
  static constexpr float FIRST_CAN_INTER_AD_DURATION = 180.0f;
  static constexpr float NORMAL_CAN_INTER_AD_DURATION = 60.0f;
  static constexpr float AD_DURATION = 300.0f;
  static constexpr std::string_view IS_FIRST_GAME = "IS_FIRST_GAME";

  // Start-up step 15. Consumes the first-run flag.
  void Init();
  void Clear() { ClearMsg(); }
  void InitMsg();
  void ClearMsg();
  // Each frame: the interstitial gate, then the boost counters.
  void Update();
  void UpdateCanInter();
  void UpdateCount();

  bool doubleGainInUse() const { return doubleGainInUse_; }
  bool speedInUse() const { return speedInUse_; }
  bool batInUse() const { return batInUse_; }
  bool InUse(ADType type) const;
  // Seconds left of a boost (300 while it is off).
  float TimeLeft(ADType type) const;
  bool canInterAD() const { return canInterAD_; }
  bool IsFirstGame() const { return m_isFirstGame; }
  void SetIsFirstGame(bool value);

  // Bus handlers.
  void UseAD(MsgArgs args);
  void TryInterAD(MsgArgs args);
  void ChangeWorld(MsgArgs args);

  float interDuration = FIRST_CAN_INTER_AD_DURATION;  // seconds of play before interstitials
  float canInterADTimer = 0.0f;
  float doubleGainTimer = AD_DURATION;  // seconds left
  float speedTimer = AD_DURATION;
  float batTimer = AD_DURATION;

 private:
  void CountDown(ADType type, bool& inUse, float& timer);
  bool* Flag(ADType type);
  float* Timer(ADType type);

  bool doubleGainInUse_ = false;
  bool speedInUse_ = false;
  bool batInUse_ = false;
  bool m_isFirstGame = true;
  bool canInterAD_ = false;
};

}  // namespace reaper
