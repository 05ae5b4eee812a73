#pragma once

#include <array>
#include <cstddef>

namespace reaper {

// How sharp the 3D world is drawn: "auto" follows the frame time, "high"
// keeps it at the frame's full resolution, "low" at half of each side. The
// HUD and every text stay at full resolution whatever the choice.
enum class WorldQuality { Auto, High, Low };

// The share of the frame's width and height the 3D world is drawn at, from
// 0.5 to 1, picked from a few fixed steps. Fixed by the player's choice, or
// adapting to the frame times it is fed:
//
// - Frames are judged in windows of half a second. A window whose frames
//   average more than 15 % over the budget steps down at once to the step
//   whose share of pixels fits the budget (the cost of a frame follows its
//   shaded pixels), one step at least.
// - A window so fast that the next step up would still fit with 15 % to
//   spare steps up one step.
// - Frames on time but too slow to tell (a display that waits for its
//   vertical blank shows every frame at the budget) try the next step up
//   after a calm while; when that step then runs long it is left again and
//   its next try waits twice as long (up to about 30 s), so a load at the
//   edge changes the picture rarely instead of flickering.
// - A frame longer than a quarter second is a stall (loading, a hidden
//   page), not a drawing cost: it is left out and starts a new window.
//
// Nothing here reads a clock: the renderer feeds it the frame times, tests
// feed it made-up ones.
class RenderScale {
 public:
  static constexpr std::array<float, 5> kSteps = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
  static constexpr float kMin = 0.5f;
  static constexpr float kMax = 1.0f;
  static constexpr float kWindowSeconds = 0.5f;
  static constexpr float kStallSeconds = 0.25f;
  static constexpr int kFirstTryWindows = 10;  // calm windows before trying a step up
  static constexpr int kLongestTryWindows = 64;

  explicit RenderScale(float budgetSeconds = 1.0f / 60.0f);

  // High and Low fix the scale; Auto adapts from where it is.
  void SetQuality(WorldQuality quality);
  WorldQuality Quality() const { return quality_; }

  // Feeds the time of one frame; true when the scale changed with it.
  bool AddFrame(float seconds);

  float Scale() const { return kSteps[step_]; }
  bool ScaledDown() const { return step_ > 0; }

  // The player's choice, for every renderer of the process (the game sets
  // it from its settings, the renderers apply it each frame). Auto by default.
  static WorldQuality Chosen() { return chosen_; }
  static void Choose(WorldQuality quality) { chosen_ = quality; }

 private:
  void Judge(float average);
  void MoveTo(std::size_t step);

  float budget_;
  WorldQuality quality_ = WorldQuality::High;
  std::size_t step_ = 0;
  // This window.
  float sum_ = 0.0f;
  int frames_ = 0;
  // Windows since the last change, and how many of them were not long.
  int windowsSinceMove_ = 0;
  int calmWindows_ = 0;
  bool movedUp_ = false;  // the last change was a step up
  // Per step: calm windows to wait before stepping up to it; grows each time
  // the step runs long right after it was reached.
  std::array<int, kSteps.size()> hold_{};

  static inline WorldQuality chosen_ = WorldQuality::Auto;
};

}  // namespace reaper
