/*
 * Represents one record of the gift table, giving its icon and payout and handing its place back
 * to the owning TipGift.
 */
#include "game/ui/TipGiftInfo.h"

#include "engine/base/Random.h"
#include "game/core/RefTipGift.h"
#include "game/model/WorldMgr.h"
#include "game/ui/TipGift.h"

namespace reaper {

TipGiftInfo::TipGiftInfo(TipGift* owner, const RefTipGift* record)
    : TipInfo(TipType::Gift), tipGift(owner), refTipGift(record) {}

void TipGiftInfo::Recycle() {
  canUse = true;
  // Lowers the count on every call, so it belongs once to each showing.
  if (tipGift) tipGift->ChangeShowCount(-1);
}

std::string TipGiftInfo::GetIconStr(bool, int) const {
  return refTipGift && refTipGift->TipGiftType == TipGiftType::GoldProduct ? "Upgrade_Treasure" : "chest_16";
}

// Draws anew at each call, so a caller must keep the result to show and pay the same sum. With
// SecondIncome 100 and k 20, a bag gives 6000 and cash about 600.
double TipGiftInfo::GetRewardCount() const {
  const int k = Random::Global().Range(10, 30);
  const bool bag = refTipGift && refTipGift->TipGiftType == TipGiftType::GoldProduct;
  const double f = bag ? 3.0 : static_cast<double>(0.3f);
  return WorldMgr::Instance().SecondIncome * static_cast<double>(k) * f;
}

}  // namespace reaper
