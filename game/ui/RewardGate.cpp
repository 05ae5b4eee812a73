#include "game/ui/RewardGate.h"

#include "game/services/AdManager.h"
#include "game/ui/OrvMsgTipWindow.h"

namespace reaper {

RewardGate::RewardGate() : state_(std::make_shared<State>()) {}
RewardGate::~RewardGate() = default;

void RewardGate::Open() {
  ++state_->opening;
  state_->paid = false;
}

bool RewardGate::Paid() const { return state_->paid; }

bool RewardGate::PayNow(const std::function<void()>& pay) {
  if (state_->paid) return false;
  state_->paid = true;
  if (pay) pay();
  return true;
}

void RewardGate::PayAfterAd(const std::string& placement, std::function<void()> pay) {
  // A tap while an advertisement plays (or before its reward landed) asks for nothing more.
  if (state_->paid || AdManager::IsPlaying()) return;
  if (!AdManager::IsRewardADReady()) {
    OrvMsgTipWindow::ShowNoAdTip();
    return;
  }
  std::weak_ptr<State> weak = state_;
  const std::uint32_t opening = state_->opening;
  AdManager::ShowRewardAD(placement, [weak, opening, pay = std::move(pay)] {
    const std::shared_ptr<State> state = weak.lock();
    // A later opening has its own payout; this reward belonged to the old one.
    if (!state || state->opening != opening || state->paid) return;
    state->paid = true;
    if (pay) pay();
  });
}

}  // namespace reaper
