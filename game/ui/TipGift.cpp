/*
 * Decides when gifts appear. m_Update advances two clocks while a place is free, RandomTip and
 * RandomGold pick an entry, raise the count and send ShowTip, and TipGiftInfo::Recycle later
 * lowers the count through ChangeShowCount.
 */
#include "game/ui/TipGift.h"

#include "engine/base/Random.h"
#include "engine/run/Time.h"
#include "game/core/RefTipGift.h"
#include "game/core/Send.h"
#include "game/ui/TipGiftInfo.h"

namespace reaper {

void TipGift::InitDic() {
  // Destroys the old entries, so no button or window may still hold a pointer to one.
  infoList.clear();
  for (const RefTipGift& record : RefTipGift::cacheMap)
    infoList.push_back(std::make_unique<TipGiftInfo>(this, &record));
  giftTime = baseGiftTime + 10.0f;
  goldTime = baseGoldTime;
}

void TipGift::m_Update() {
  if (curShowCount < maxShowCount) {
    const float dt = Time::DeltaTime();
    curTime += dt;
    if (curTime >= giftTime) {
      curTime = 0.0f;
      giftTime = baseGiftTime;
      RandomTip();
    }
    // A gift just shown may have filled the last place; the bag waits then.
    if (curShowCount < maxShowCount) {
      curGoldTime += dt;
      if (curGoldTime >= goldTime) {
        curGoldTime = 0.0f;
        RandomGold();
      }
    }
  }
  for (auto& info : infoList) info->m_Update();
}

void TipGift::ChangeShowCount(int n) {
  curShowCount += n;
  if (curShowCount < 0) curShowCount = 0;
  // Filling the last place restarts both waits. A bag clock at 100 s drops to 0, and once a place
  // is free the full 180 s must pass again.
  if (curShowCount >= maxShowCount) {
    curTime = 0.0f;
    curGoldTime = 0.0f;
  }
}

// Returns the first match in table order. The downcast relies on InitDic putting only TipGiftInfo
// objects in the list.
TipGiftInfo* TipGift::FirstOfType(int tipGiftType) const {
  for (const auto& info : infoList) {
    auto* gift = static_cast<TipGiftInfo*>(info.get());
    if (gift->refTipGift && static_cast<int>(gift->refTipGift->TipGiftType) == tipGiftType) return gift;
  }
  return nullptr;
}

void TipGift::RandomTip() {
  // The first draw cannot exceed 1, so it asks for Cash; later a draw of 0.4 does and 0.7 asks for
  // None. firstGift stays set until an entry is found.
  const float chance = firstGift ? 1.0f : 0.5f;
  const float r = Random::Global().Range(0.0f, 1.0f);
  const TipGiftType wanted = r <= chance ? TipGiftType::Cash : TipGiftType::None;
  TipGiftInfo* entry = FirstOfType(static_cast<int>(wanted));
  if (!entry) return;
  firstGift = false;
  ChangeShowCount(1);
  Send::SendMsg(SendType::ShowTip, {MsgValue(static_cast<TipInfo*>(entry))});
}

void TipGift::RandomGold() {
  goldTime = baseGoldTime;
  TipGiftInfo* entry = FirstOfType(static_cast<int>(TipGiftType::GoldProduct));
  if (!entry) return;
  ChangeShowCount(1);
  Send::SendMsg(SendType::ShowTip, {MsgValue(static_cast<TipInfo*>(entry))});
}

}  // namespace reaper
