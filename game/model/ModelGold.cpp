/*
 * Works on CurrencyMgr's gold and holds no balance of its own; a purchase computes the new balance
 * first and writes it once it proves finite.
 */
#include "game/model/ModelGold.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "game/core/CurrencyMgr.h"

namespace reaper::ModelGold {

double Balance() { return CurrencyMgr::Instance().Gold(); }

bool Spend(double price, std::string_view what) {
  CurrencyMgr& currency = CurrencyMgr::Instance();
  const double after = currency.Gold() - price;
  // A finite price still gives a non-finite result when the balance itself is not finite, so both
  // are tested.
  if (!std::isfinite(price) || !std::isfinite(after)) {
    Log::Error("Gold: the " + std::string(what) + " price " + std::to_string(price) +
               " is not a finite number; purchase refused, balance kept");
    return false;
  }
  currency.SetGold(after);
  return true;
}

}  // namespace reaper::ModelGold
