/*
 * Keeps running counts for each world in memory, adding to the current world's entry from bus
 * messages and from a per-frame Update. Gold and advertisements arrive as running totals, so the
 * code remembers the last value seen and adds only the rise. Init has to run once the worlds, the
 * gold and the advertisement counts are loaded, because it takes the world ids and its baselines
 * from them. A SaveGame message makes Write copy the counts into LocalSave.
 */
#include "game/model/Statistics.h"

#include <algorithm>

#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/model/WorldMgr.h"
#include "game/services/AdManager.h"

namespace reaper {
namespace {

// A snapshot of both counters, so that a comparison and the baseline stored after it use the same
// numbers.
struct AdCounts {
  std::int32_t rewarded = 0;
  std::int32_t interstitial = 0;
};

// AdManager's own counts; none without a scene to hold it.
AdCounts CountsOfAds() {
  const AdManager* ads = AdManager::Instance();
  return ads ? AdCounts{ads->RewardAdCount(), ads->InterstitialAdCount()} : AdCounts{};
}

}  // namespace

// Key("Ghosts", 2) gives "Stats_Ghosts_2". Changing this form or a field name would leave the
// saved counts unread.
std::string Statistics::Key(const char* field, int worldId) {
  return std::string("Stats_") + field + "_" + std::to_string(worldId);
}

void Statistics::Init() {
  // A repeated Init starts again from the store, so counts not yet written are dropped.
  worlds_.clear();
  for (const auto& [id, world] : WorldMgr::Instance().WorldDic()) {
    Counts c;
    // A negative stored value becomes 0. The order of the arguments matters for NaN: it compares
    // false, so std::max keeps its first argument, 0.0.
    c.playSeconds = std::max(0.0, LocalSave::GetDouble(Key(kFields[0], id), "0"));
    c.goldEarned = std::max(0.0, LocalSave::GetDouble(Key(kFields[1], id), "0"));
    c.ghostsBuried = std::max<std::int64_t>(0, LocalSave::GetLong(Key(kFields[2], id), "0"));
    c.peopleReaped = std::max<std::int64_t>(0, LocalSave::GetLong(Key(kFields[3], id), "0"));
    c.prestiges = std::max<std::int64_t>(0, LocalSave::GetLong(Key(kFields[4], id), "0"));
    c.rewardedAds = std::max<std::int64_t>(0, LocalSave::GetLong(Key(kFields[5], id), "0"));
    c.interstitialAds = std::max<std::int64_t>(0, LocalSave::GetLong(Key(kFields[6], id), "0"));
    c.bestIncome = std::max(0.0, LocalSave::GetDouble(Key(kFields[7], id), "0"));
    worlds_[id] = c;
  }
  // The loaded balance and advertisement counts are baselines, not gains; starting from 0 would
  // credit them again at the first change or frame.
  lastGold_ = CurrencyMgr::Instance().Gold();
  const AdCounts ads = CountsOfAds();
  lastRewarded_ = ads.rewarded;
  lastInterstitial_ = ads.interstitial;
  // Registers once even when Init runs again, since a second registration could count the same
  // event twice.
  if (!listening_) {
    Send::RegisterMsg(SendType::RemoveGhost, this, &Statistics::OnRemoveGhost);
    Send::RegisterMsg(SendType::RemovePeople, this, &Statistics::OnRemovePeople);
    Send::RegisterMsg(SendType::UprgadePrestige, this, &Statistics::OnPrestige);
    Send::RegisterMsg(SendType::GoldChange, this, &Statistics::OnGoldChange);
    Send::RegisterMsg(SendType::SaveGame, this, &Statistics::OnSaveGame);
    listening_ = true;
  }
}

void Statistics::ClearMsg() {
  // The destructor also comes through here, possibly after the bus is gone, so the bus is tested
  // before it is used.
  if (!listening_ || !Send::HasInstance()) return;
  Send::UnregisterMsg(SendType::RemoveGhost, this, &Statistics::OnRemoveGhost);
  Send::UnregisterMsg(SendType::RemovePeople, this, &Statistics::OnRemovePeople);
  Send::UnregisterMsg(SendType::UprgadePrestige, this, &Statistics::OnPrestige);
  Send::UnregisterMsg(SendType::GoldChange, this, &Statistics::OnGoldChange);
  Send::UnregisterMsg(SendType::SaveGame, this, &Statistics::OnSaveGame);
  listening_ = false;
}

// Indexing adds a zeroed entry for an id that Init did not load, so the handlers always have an
// entry to write to.
Statistics::Counts& Statistics::Current() { return worlds_[WorldMgr::Instance().GetCurWorldID()]; }

void Statistics::Update(float unscaledSeconds) {
  Counts& c = Current();
  if (unscaledSeconds > 0.0f) c.playSeconds += unscaledSeconds;
  c.bestIncome = std::max(c.bestIncome, WorldMgr::Instance().SecondIncome);
  // The advertisements watched since the last frame were watched here.
  const AdCounts ads = CountsOfAds();
  // With 4 seen last and 6 now, the current world gains 2. A count that fell adds nothing and
  // simply becomes the new baseline.
  if (ads.rewarded > lastRewarded_) c.rewardedAds += ads.rewarded - lastRewarded_;
  if (ads.interstitial > lastInterstitial_) c.interstitialAds += ads.interstitial - lastInterstitial_;
  lastRewarded_ = ads.rewarded;
  lastInterstitial_ = ads.interstitial;
}

void Statistics::Write() const {
  for (const auto& [id, c] : worlds_) {
    // A world never played has nothing to keep (and reads as zero).
    if (c.playSeconds == 0.0 && c.goldEarned == 0.0 && c.ghostsBuried == 0 && c.peopleReaped == 0 && c.prestiges == 0 &&
        c.rewardedAds == 0 && c.interstitialAds == 0 && c.bestIncome == 0.0)
      continue;
    LocalSave::SetDouble(Key(kFields[0], id), c.playSeconds);
    LocalSave::SetDouble(Key(kFields[1], id), c.goldEarned);
    LocalSave::SetLong(Key(kFields[2], id), c.ghostsBuried);
    LocalSave::SetLong(Key(kFields[3], id), c.peopleReaped);
    LocalSave::SetLong(Key(kFields[4], id), c.prestiges);
    LocalSave::SetLong(Key(kFields[5], id), c.rewardedAds);
    LocalSave::SetLong(Key(kFields[6], id), c.interstitialAds);
    LocalSave::SetDouble(Key(kFields[7], id), c.bestIncome);
  }
}

Statistics::Counts Statistics::ForWorld(int worldId) const {
  const auto it = worlds_.find(worldId);
  return it == worlds_.end() ? Counts{} : it->second;
}

// Sums the worlds but takes the highest best income: worlds at 5 and 8 per second give 8, not 13.
Statistics::Counts Statistics::Total() const {
  Counts t;
  for (const auto& [id, c] : worlds_) {
    t.playSeconds += c.playSeconds;
    t.goldEarned += c.goldEarned;
    t.ghostsBuried += c.ghostsBuried;
    t.peopleReaped += c.peopleReaped;
    t.prestiges += c.prestiges;
    t.bestIncome = std::max(t.bestIncome, c.bestIncome);
  }
  const AdCounts ads = CountsOfAds();
  t.rewardedAds = ads.rewarded;
  t.interstitialAds = ads.interstitial;
  return t;
}

void Statistics::OnRemoveGhost(MsgArgs) { ++Current().ghostsBuried; }

void Statistics::OnRemovePeople(MsgArgs args) {
  // Taken by a reaper (the second value); a person simply removed was not reaped.
  if (args.size() >= 2 && !args[1].IsNullObject()) ++Current().peopleReaped;
}

void Statistics::OnPrestige(MsgArgs) { ++Current().prestiges; }

void Statistics::OnGoldChange(MsgArgs) {
  const double gold = CurrencyMgr::Instance().Gold();
  // A balance going from 100 to 150 earns 50. Spending 30 then moves the baseline down to 120, so
  // a later rise to 140 earns 20.
  if (gold > lastGold_) Current().goldEarned += gold - lastGold_;
  lastGold_ = gold;
}

void Statistics::OnSaveGame(MsgArgs) { Write(); }

}  // namespace reaper
