#pragma once

#include "game/ui/TipGroup.h"

namespace reaper {

class TipGiftInfo;

// The gift schedule: a random gift first after 130 s of play and then every
// 120 s (always the first time, half of the time later), a money bag every
// 180 s, never more than two on show. While two are on show both clocks
// stand at 0.
class TipGift final : public TipGroup {
 public:
  void InitDic() override;
  void m_Update() override;
  void RandomTip() override;
  void RandomGold();
  void ChangeShowCount(int n) override;

  float curTime = 0.0f;
  float giftTime = 0.0f;
  float baseGiftTime = 120.0f;
  float curGoldTime = 0.0f;
  float goldTime = 0.0f;
  float baseGoldTime = 180.0f;
  bool firstGift = true;

 private:
  TipGiftInfo* FirstOfType(int tipGiftType) const;
};

}  // namespace reaper
