#pragma once

#include "game/ui/TipInfo.h"

namespace reaper {

class RefTipGift;
class TipGift;

// A gift of the gift table: a random cash gift or a money bag, paying a sum
// based on the current income per second.
class TipGiftInfo final : public TipInfo {
 public:
  TipGiftInfo(TipGift* owner, const RefTipGift* record);

  void Use() override {}
  // Frees its place among the tips on show.
  void Recycle() override;
  void m_Update() override {}
  std::string GetIconStr(bool isBtnIcon, int factoryID) const override;

  // SecondIncome x k x f: k drawn from 10 to 29, f 3 for a money bag and
  // 0.3 for cash.
  double GetRewardCount() const;

  TipGift* tipGift;
  const RefTipGift* refTipGift;
};

}  // namespace reaper
