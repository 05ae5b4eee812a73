#pragma once

#include <string_view>

#include "game/core/Singleton.h"

namespace reaper {

// The gold balance. Every change is written to the save store at once and
// announced with GoldChange (empty payload); the price labels and the HUD
// redraw on it. There is no spend check here: the buyers compare first.
class CurrencyMgr : public Singleton<CurrencyMgr> {
 public:
  static constexpr std::string_view GOLD = "Gold";

  // Reads the saved balance (0 on a fresh store). A damaged, negative or
  // non-finite value is logged and read as 0.
  void Init();
  void Clear() {}
  void InitMsg() {}
  void ClearMsg() {}

  double Gold() const { return m_gold; }
  // Stores, saves and announces `value`, also when it equals the balance. A
  // NaN or infinite balance is refused with an error line: one bad sum must
  // not wipe the player's gold or every label after it.
  void SetGold(double value);

 private:
  double m_gold = 0.0;
};

}  // namespace reaper
