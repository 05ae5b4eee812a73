#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace reaper {

// Makes a window's payout happen at most once per opening, whichever way it
// comes: a plain button, or a rewarded advertisement whose reward arrives
// (0.1 s after the advertisement ends) when the window may have closed or
// been opened again. Also the one way a window asks for a rewarded
// advertisement: not ready shows "No Ad Ready!"; closed early or failed pays
// nothing and leaves the window as it was.
class RewardGate {
 public:
  RewardGate();
  ~RewardGate();
  RewardGate(const RewardGate&) = delete;
  RewardGate& operator=(const RewardGate&) = delete;

  // A new opening: its payout is still due.
  void Open();
  // Pays now unless this opening has paid already; true when `pay` ran.
  bool PayNow(const std::function<void()>& pay);
  // Asks for the rewarded advertisement `placement`; when it completes,
  // `pay` runs once for the opening that asked, unless that opening has
  // paid already (or the owner is gone).
  void PayAfterAd(const std::string& placement, std::function<void()> pay);
  // This opening has paid (or nothing is open).
  bool Paid() const;

 private:
  struct State {
    std::uint32_t opening = 0;
    bool paid = true;
  };
  std::shared_ptr<State> state_;
};

}  // namespace reaper
