#pragma once

#include <memory>
#include <vector>

#include "game/ui/TipInfo.h"

namespace reaper {

// A family of tips with a limit on how many are on show at once (buttons
// on screen or windows open).
class TipGroup {
 public:
  TipGroup() = default;
  virtual ~TipGroup() = default;
  TipGroup(const TipGroup&) = delete;
  TipGroup& operator=(const TipGroup&) = delete;

  virtual void Init() {
    InitDic();
    InitMsg();
  }
  virtual void Clear() { ClearMsg(); }
  virtual void InitMsg() {}
  virtual void ClearMsg() {}
  virtual void InitDic() {}
  virtual void m_Update() {}
  virtual void RandomTip() {}
  virtual void ChangeShowCount(int n) { curShowCount += n; }

  std::vector<std::unique_ptr<TipInfo>> infoList;
  int curShowCount = 0;
  int maxShowCount = 2;
};

}  // namespace reaper
