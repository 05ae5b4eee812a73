#pragma once

#include <string_view>

namespace reaper::ModelGold {

// The balance the purchase operations read (CurrencyMgr's Gold).
double Balance();

// Takes `price` off the balance without testing whether it is affordable
// (the views test first). A price or result that is NaN or infinite is
// refused with an error line naming `what`, and the balance stays as it is:
// nothing lets a non-finite number into the saved gold. Returns whether the
// balance was written.
bool Spend(double price, std::string_view what);

}  // namespace reaper::ModelGold
