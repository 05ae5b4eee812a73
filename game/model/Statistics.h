#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"

namespace reaper {

// What the player has done, per world and in all, for the settings' page:
// time played, gold earned, ghosts buried, people reaped, prestiges,
// advertisements watched and the best income per second. Counted where the
// events happen, on the bus: a ghost entering its grave (RemoveGhost), a
// person taken by a reaper (RemovePeople with a killer), a prestige
// (UprgadePrestige), a rising balance (GoldChange: the rise is earned gold;
// spending is not), and the advertisement counts kept by AdManager, which
// grow in the world being played. Time and the best income are taken each
// frame. Everything is kept in memory and written at every save point
// (SaveGame) under the keys "Stats_<Field>_<world id>" (see kFields).
//
// The totals are the sums over the worlds (the best income their highest);
// advertisements in all are AdManager's own counts ("PLAYER_AD_COUNT",
// "PLAYER_INTERSTITIAL_AD_COUNT"), which are older than this page.
class Statistics : public Singleton<Statistics> {
 public:
  struct Counts {
    double playSeconds = 0.0;
    double goldEarned = 0.0;
    std::int64_t ghostsBuried = 0;
    std::int64_t peopleReaped = 0;
    std::int64_t prestiges = 0;
    std::int64_t rewardedAds = 0;
    std::int64_t interstitialAds = 0;
    double bestIncome = 0.0;  // gold per second, without boosts
  };
  // The stored fields, in the order of Counts; a key is "Stats_" + field + "_" + world id.
  static constexpr const char* kFields[] = {"PlayTime",  "GoldEarned", "Ghosts",   "Reaped",
                                            "Prestiges", "RewardAds",  "InterAds", "BestIncome"};
  static std::string Key(const char* field, int worldId);

  // Reads the stored counts of every world of the table and listens (after
  // the gold, the advertisements and the worlds exist).
  void Init();
  void Clear() { ClearMsg(); }
  ~Statistics() override { ClearMsg(); }
  void ClearMsg();
  // Time played and the best income of the current world (once a frame).
  void Update(float unscaledSeconds);
  // Writes the counts of every world played into the store.
  void Write() const;

  // A world's counts (zero for a world never played).
  Counts ForWorld(int worldId) const;
  Counts Total() const;

 private:
  void OnRemoveGhost(MsgArgs);
  void OnRemovePeople(MsgArgs);
  void OnPrestige(MsgArgs);
  void OnGoldChange(MsgArgs);
  void OnSaveGame(MsgArgs);
  Counts& Current();

  std::map<int, Counts> worlds_;
  double lastGold_ = 0.0;
  std::int32_t lastRewarded_ = 0;
  std::int32_t lastInterstitial_ = 0;
  bool listening_ = false;
};

}  // namespace reaper
