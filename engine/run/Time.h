#pragma once

namespace reaper {

// Frame time, set by the frame loop before each frame. Scaled values follow
// TimeScale; unscaled ones do not (window animations use those).
class Time {
 public:
  static float DeltaTime() { return deltaTime_; }
  static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
  // Seconds of scaled game time since the engine started.
  static double Now() { return time_; }
  static double UnscaledNow() { return unscaledTime_; }
  static float TimeScale() { return timeScale_; }
  // Negative scales stop time (0); a scale that is not a number or infinite is
  // refused with a warning, since it would poison every clock from then on.
  static void SetTimeScale(float scale);
  static long long FrameCount() { return frameCount_; }

  // Used by the frame loop only.
  static void BeginFrame(float unscaledDelta);
  static void Reset();

 private:
  static inline float deltaTime_ = 0.0f;
  static inline float unscaledDeltaTime_ = 0.0f;
  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline float timeScale_ = 1.0f;
  static inline long long frameCount_ = 0;
};

}  // namespace reaper
