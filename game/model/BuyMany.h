#pragma once

#include <string_view>

#include "engine/base/Event.h"
#include "game/core/Singleton.h"

namespace reaper {

class GraveItemInfo;
class UpgradeInfo;

// How many levels one tap on a level button buys.
enum class BuyMode { One, Ten, Max };

// The player's multiplier switch (x1 / x10 / Max), one for the grave panels
// and the upgrade rows, kept under kKey. While the tutorial runs the switch
// is hidden and every tap buys one level, whatever is stored.
//
// A tap buys its levels one after the other through the single purchase,
// so each level spends its own price and sends everything a single
// purchase sends, in order; the save requests of the levels fall into one
// frame and make one save point.
class BuyMany : public Singleton<BuyMany> {
 public:
  static constexpr std::string_view kKey = "BuyMultiplier";
  static constexpr int kTen = 10;

  // What one tap buys at the current gold: `count` levels for `price`, the
  // sum of each level's own price. Count 0: not even one is affordable (or
  // none is left to buy).
  struct Plan {
    int count = 0;
    double price = 0.0;
  };

  // Reads the stored switch; an unknown value plays as x1 with a warning.
  BuyMany();

  BuyMode Mode() const { return mode_; }
  void SetMode(BuyMode mode);
  // x1 -> x10 -> Max -> x1.
  void Cycle();
  // The mode a tap uses now: x1 during the tutorial.
  BuyMode Effective() const;
  // Whether the switch is shown (not during the tutorial).
  static bool SwitchShown();

  // "x1", "x10", "Max": the stored text and the switch's caption.
  static std::string_view Name(BuyMode mode);

  // The levels at most one tap of `mode` buys: 1, 10 or unbounded.
  static int Cap(BuyMode mode);
  static Plan ForGrave(const GraveItemInfo& grave, BuyMode mode, double gold);
  static Plan ForUpgrade(const UpgradeInfo& upgrade, BuyMode mode, double gold);
  // One tap at the effective mode and the current gold; the levels bought.
  // A tap of x10 or Max reports one purchase with its count to analytics.
  int BuyGrave(GraveItemInfo& grave);
  int BuyUpgrade(UpgradeInfo& upgrade);

  // The button's caption for a plan: "x7  1.2M" at x10 and Max, the bare
  // price at x1 (as before the switch existed). Prices of 0 read "Free".
  static std::string Caption(BuyMode mode, const Plan& plan, double singlePrice);

  // Raised after the switch changes, for every view that shows a plan.
  Event<> changed;

 private:
  BuyMode mode_ = BuyMode::One;
};

}  // namespace reaper
