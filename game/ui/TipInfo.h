#pragma once

#include <string>
#include <string_view>

#include "game/ui/TipType.h"

namespace reaper {

// One tip that a button of the gift column can show.
class TipInfo {
 public:
  explicit TipInfo(TipType type) : tipType(type) {}
  virtual ~TipInfo() = default;
  TipInfo(const TipInfo&) = delete;
  TipInfo& operator=(const TipInfo&) = delete;

  virtual void Use() { canUse = false; }
  // Its window closed: the tip may be shown again.
  virtual void Recycle() { canUse = true; }
  virtual void m_Update() {}
  virtual void Reset() { canUse = true; }
  virtual std::string GetIconStr(bool isBtnIcon, int factoryID) const;
  virtual bool IsCanReset() const { return false; }
  virtual bool IsShowTip() const { return canUse; }
  virtual void Click() {}

  static std::string GetSaveKey(std::string_view key, int id);

  TipType tipType;
  bool canUse = true;
};

}  // namespace reaper
