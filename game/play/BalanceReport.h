#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "game/core/MsgValue.h"

namespace reaper {

// The balance report of an autoplay run, in a folder of its own:
//   milestones.csv  seconds,milestone,gold   (tutorial finished, each grave
//                   unlocked, each house complete, each upgrade level, each
//                   prestige, each world complete and each world opened; every
//                   milestone but the tutorial's names its world)
//   economy.csv     seconds,gold,income_per_second,earned_per_second (every
//                   10 s of play: the graves' income without boosts, and the
//                   gold actually earned over the last 10 s, boosts, rewards
//                   and offline pay included)
//   income.png      income per second over the run
// Times are seconds of play since the run began, counted on across
// restarts, so the files of all sessions of one run read as one.
class BalanceReport {
 public:
  static constexpr double kSampleSeconds = 10.0;

  BalanceReport(std::filesystem::path dir, double resumeAt) : dir_(std::move(dir)), nextSample_(resumeAt) {}
  ~BalanceReport();
  BalanceReport(const BalanceReport&) = delete;
  BalanceReport& operator=(const BalanceReport&) = delete;

  // Creates the folder and the file headers, or takes up the files of the
  // sessions before this one. false with `error` when the folder cannot be written.
  bool Open(std::string& error);
  // Looks for new milestones and writes the samples that are due.
  void AfterFrame(double playSeconds);
  // Draws the chart from everything economy.csv holds.
  bool Finish(std::string& error);

 private:
  void Reach(const std::string& milestone, double playSeconds, double gold);
  // Every rise of the balance is gold earned; every fall, gold spent.
  void OnGoldChange(MsgArgs args);

  std::filesystem::path dir_;
  std::set<std::string> reached_;
  double nextSample_ = 0.0;
  double nextMilestoneCheck_ = 0.0;
  bool listening_ = false;
  double lastGold_ = 0.0;
  double earned_ = 0.0;  // since the last sample
  double lastSampleAt_ = -1.0;
};

}  // namespace reaper
