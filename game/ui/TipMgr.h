#pragma once

#include "game/core/Singleton.h"
#include "game/ui/TipGift.h"

namespace reaper {

// The gift tips of the HUD: their schedule, ticked from the frame tick.
class TipMgr : public Singleton<TipMgr> {
 public:
  void Init() { tipGift.Init(); }
  void Update() { tipGift.m_Update(); }
  void Clear() { tipGift.Clear(); }
  bool CanShowNews() const { return tipGift.curShowCount == 0; }

  TipGift tipGift;
};

}  // namespace reaper
