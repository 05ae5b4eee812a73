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

namespace reaper {

class Engine;
class Scene;

// A player inside the game. Every action is a touch fed into the engine's
// input at the screen point where a person would tap, found on screen:
// during the tutorial the guide pointer's target, afterwards the HUD, the
// panels, the windows and the world's tap targets. After the tutorial it
// buys the cheapest affordable of the next grave, grave levels, the next
// house and upgrades, finishes houses, takes prestige resets, boost offers
// and rewards through their advertisements, and taps a person now and then.
// Each action is one log line starting "autoplay: ". Its own random draws
// come from its own generator, so the game's draws stay the game's.
class AutoPlayer {
 public:
  // Seconds between two decisions, and between the taps of one plan.
  static constexpr double kThinkSeconds = 0.75;
  // A plan whose next target does not show up within this time is dropped.
  static constexpr double kGiveUpSeconds = 3.0;
  // Drags allowed while looking for one target of a plan.
  static constexpr int kMaxDrags = 6;
  // A plan given up is not tried again for this long.
  static constexpr double kRestSeconds = 30.0;

  AutoPlayer(std::uint64_t seed, double playedBefore);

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

  Random random_;
  // Drags the view so that `world` comes towards the middle of the screen.
  bool DragTowards(const Scene& scene, Vec3 world, const std::string& what, double now);

  // The touch in flight: one point per frame, pressed at the first, moved
  // through the others, released at the last.
  std::vector<Vec2> gesture_;
  std::size_t gestureAt_ = 0;
  int dragsThisStep_ = 0;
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
