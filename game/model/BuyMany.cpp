/*
 * Keeps the player's multiplier for level purchases and carries out one tap with it. ForGrave and
 * ForUpgrade simulate the purchases on a copy of the gold and give a count with its total price.
 * BuyGrave and BuyUpgrade take that count as an upper limit and buy level by level, checking again
 * before each. Caption turns a plan into button text.
 */
#include "game/model/BuyMany.h"

#include <climits>
#include <string>

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"
#include "game/core/ToolMgr.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/GuideMgr.h"
#include "game/model/ModelAnalytics.h"
#include "game/model/ModelGold.h"
#include "game/model/UpgradeInfo.h"

namespace reaper {

namespace {
constexpr BuyMode kModes[] = {BuyMode::One, BuyMode::Ten, BuyMode::Max};
}  // namespace

// The stored text must match a name exactly. After a mismatch the stored value stays as it was
// until SetMode next writes one.
BuyMany::BuyMany() {
  const std::string stored = LocalSave::GetString(kKey, Name(BuyMode::One));
  for (BuyMode m : kModes) {
    if (stored == Name(m)) {
      mode_ = m;
      return;
    }
  }
  Log::Warning("BuyMany: " + std::string(kKey) + " holds \"" + stored + "\", which is not x1, x10 or Max; buying x1");
  mode_ = BuyMode::One;
}

std::string_view BuyMany::Name(BuyMode mode) {
  switch (mode) {
    case BuyMode::One:
      return "x1";
    case BuyMode::Ten:
      return "x10";
    case BuyMode::Max:
      return "Max";
  }
  return "x1";
}

void BuyMany::SetMode(BuyMode mode) {
  // Set and stored before the event is raised, so a view that recomputes its plan in the handler
  // already sees the new mode.
  mode_ = mode;
  LocalSave::SetString(kKey, Name(mode));
  changed.Invoke();
}

void BuyMany::Cycle() {
  switch (mode_) {
    case BuyMode::One:
      SetMode(BuyMode::Ten);
      return;
    case BuyMode::Ten:
      SetMode(BuyMode::Max);
      return;
    case BuyMode::Max:
      SetMode(BuyMode::One);
      return;
  }
}

bool BuyMany::SwitchShown() { return !GuideMgr::Instance().IsGuide(); }

BuyMode BuyMany::Effective() const { return SwitchShown() ? mode_ : BuyMode::One; }

int BuyMany::Cap(BuyMode mode) {
  switch (mode) {
    case BuyMode::One:
      return 1;
    case BuyMode::Ten:
      return kTen;
    case BuyMode::Max:
      break;
  }
  // No limit by count: at Max the plans stop at the top level or when the gold runs out.
  return INT_MAX;
}

// Walks the levels as the single purchases will: each is affordable when
// what is left is at least its price, and its price is then taken off.
BuyMany::Plan BuyMany::ForGrave(const GraveItemInfo& grave, BuyMode mode, double gold) {
  Plan plan;
  if (grave.GetUnlockState() != UnlockState::Unlock) return plan;
  const int cap = Cap(mode);
  double left = gold;
  for (int level = grave.GetLevel(); level < GraveItemInfo::MAX_LEVEL && plan.count < cap; ++level) {
    const double price = grave.GetUpgradeCost(level);
    // With 100 gold and prices 30, 40 and 50, what is left goes 100, 70, 30 and the third level
    // fails, giving count 2 and price 70. The negated test also stops on a NaN price.
    if (!(left >= price)) break;
    left -= price;
    plan.price += price;
    ++plan.count;
  }
  return plan;
}

BuyMany::Plan BuyMany::ForUpgrade(const UpgradeInfo& upgrade, BuyMode mode, double gold) {
  Plan plan;
  const int cap = Cap(mode);
  double left = gold;
  // The same walk as for graves, but the top level comes from the upgrade's own table record.
  for (int level = upgrade.GetLevel(); level < upgrade.refUpgrade.MaxLv && plan.count < cap; ++level) {
    const double price = upgrade.CostAt(level);
    if (!(left >= price)) break;
    left -= price;
    plan.price += price;
    ++plan.count;
  }
  return plan;
}

int BuyMany::BuyGrave(GraveItemInfo& grave) {
  const BuyMode mode = Effective();
  // Fixed once per tap: gold that arrives during the purchases does not add levels beyond this
  // plan.
  const int planned = ForGrave(grave, mode, ModelGold::Balance()).count;
  int bought = 0;
  // Each level asks again: a handler of the level before may have changed the gold.
  while (bought < planned && grave.CheckCanUpgrade()) {
    const int before = grave.GetLevel();
    grave.Upgrade(false);
    // An unchanged level means nothing was bought; stopping here keeps it out of the count and
    // avoids repeating the attempt.
    if (grave.GetLevel() == before) break;
    ++bought;
  }
  if (mode != BuyMode::One && bought > 0)
    ModelAnalytics::TrackCount("Buy_grave", grave.worldIndex, grave.curIndex + 1, bought);
  return bought;
}

int BuyMany::BuyUpgrade(UpgradeInfo& upgrade) {
  const BuyMode mode = Effective();
  const int planned = ForUpgrade(upgrade, mode, ModelGold::Balance()).count;
  int bought = 0;
  while (bought < planned && upgrade.CheckCanUpgrade()) {
    const int before = upgrade.GetLevel();
    // Each pass buys one level at most, so a plan of 10 can end early with fewer bought, and the
    // caller gets the real number.
    upgrade.Upgrade(false);
    if (upgrade.GetLevel() == before) break;
    ++bought;
  }
  if (mode != BuyMode::One && bought > 0)
    ModelAnalytics::TrackCount("Buy_upgrade", upgrade.worldIndex, upgrade.refUpgrade.Index, bought);
  return bought;
}

std::string BuyMany::Caption(BuyMode mode, const Plan& plan, double singlePrice) {
  const auto priceText = [](double price) {
    // Only an exact 0 reads as free; a price of 0.4 goes through ACNum and shows as "0".
    return price == 0.0 ? std::string("Free") : ToolMgr::ACNum(price, false, 3);
  };
  // With nothing affordable, x10 and Max fall back to the single price, so the button shows a real
  // price and not "x0  Free".
  if (mode == BuyMode::One || plan.count == 0) return priceText(singlePrice);
  return "x" + std::to_string(plan.count) + "  " + priceText(plan.price);
}

}  // namespace reaper
