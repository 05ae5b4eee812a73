#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "game/play/TapTargets.h"
#include "game/play/ViewWalker.h"

namespace reaper {

class Engine;
class Scene;

// How the player inside the game plays. Ads: takes every reward offered
// through an advertisement that is there to watch. NoAds: never opens an
// advertisement; it closes what offers only one and waits for what is
// free. Casual: plays like Ads, in short sessions with long times away
// (the command line sets the restarts).
enum class AutoplayProfile { Ads, NoAds, Casual };

// A player inside the game. Every action is a touch fed into the engine's
// input at the screen point where a person would tap, found on screen:
// during the tutorial the guide pointer's target, afterwards the HUD, the
// panels, the windows and the world's tap targets. After the tutorial it
// buys the cheapest affordable of the next grave, grave levels, the next
// house and upgrades, finishes houses, takes prestige resets, boost offers
// and rewards through their advertisements, and taps a person now and then.
// A window whose only action is an advertisement it will not or cannot
// watch is closed. Out of view, it drags the view and, when a drag meets
// the edge, tries another way or pinches the view wider (ViewWalker).
// Each action is one log line starting "autoplay: ". Its own random draws
// come from its own generator, so the game's draws stay the game's.
class AutoPlayer {
 public:
  // Seconds between two decisions, and between the taps of one plan.
  static constexpr double kThinkSeconds = 0.75;
  // While saving for the next grave or house, other purchases up to this
  // share of its price are made.
  static constexpr double kSavingShare = 0.1;
  // After a gesture: the time the view takes to come to rest.
  static constexpr double kSettleSeconds = 0.6;
  // A plan whose next target does not show up within this time is dropped.
  static constexpr double kGiveUpSeconds = 3.0;
  // Drags and pinches allowed for one plan, over all its steps.
  static constexpr int kMaxPlanGestures = 24;
  // A plan given up is not tried again for this long.
  static constexpr double kRestSeconds = 30.0;
  // ... and for this long when no drag or pinch brought it on screen.
  static constexpr double kOutOfReachRestSeconds = 300.0;

  AutoPlayer(std::uint64_t seed, double playedBefore, AutoplayProfile profile = AutoplayProfile::Ads);

  // After each frame: finishes a tap in flight or decides on the next one.
  void AfterFrame(Engine& engine, double playSeconds);

  // The steps of one purchase or collection: targets tapped one after another.
  struct Plan {
    std::string what;  // for the log: "unlock grave 3"
    std::vector<std::vector<std::string>> steps;
    std::vector<int> nth;  // per step: which match to tap (upgrade rows), 0 the first
  };

 private:
  void WatchTutorial(double now);
  void PlayTutorial(const Scene& scene, double now);
  void PlayFreely(const Scene& scene, double now);
  void ChoosePlan(const Scene& scene, double now);
  bool RunPlan(const Scene& scene, double now);
  bool Resting(const std::string& what, double now) const;
  void Tap(Vec2 at, const std::string& what, const std::string& why, double now);
  // The button or tap target a tap at `at` reaches; nullopt when none does.
  std::optional<std::string> WhatIsAt(const Scene& scene, Vec2 at) const;

  // A reward through an advertisement: taken only by a profile that watches
  // them, and only when one is there to watch.
  bool WillWatchAd() const;
  // Starts a drag or pinch that brings `world` nearer the screen; false when none is left.
  bool WalkTowards(const Scene& scene, const std::string& path, Vec3 world, double now);

  Random random_;
  AutoplayProfile profile_;
  // The touch in flight, fed one frame at a time.
  std::optional<Gesture> gesture_;
  ViewWalker walker_;
  std::string walkingTo_;  // the place the walker looks for
  int planGestures_ = 0;
  double nextThink_ = 0.0;
  // The tutorial as last seen: the step, when it began, what was done in it.
  int step_ = -1;
  double stepSince_ = 0.0;
  std::string stepAction_;
  bool loggedWait_ = false;
  bool tutorialOver_ = false;
  std::optional<Plan> plan_;
  std::size_t planStep_ = 0;
  double planStepSince_ = 0.0;
  double nextPersonTap_ = 0.0;
  bool watchingAd_ = false;
  double nextBatTap_ = 0.0;
  std::map<std::string, double> resting_;  // plans given up, until when
};

}  // namespace reaper
