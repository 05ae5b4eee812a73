#pragma once

namespace reaper {

// The size of the drawing surface in pixels, set by the backend (headless
// runs keep the default phone portrait size).
class Screen {
 public:
  // Sides a run may ask for (--size, a recording). The HUD is laid out for
  // 750 units across and scales to the surface: below 240 pixels its buttons
  // and texts are too small to tap or read; above 8192 the frame outgrows
  // the texture size common GPUs can hold.
  static constexpr int kMinSide = 240;
  static constexpr int kMaxSide = 8192;

  static int Width() { return width_; }
  static int Height() { return height_; }
  // -1: never dim or sleep while the game runs.
  static int SleepTimeout() { return sleepTimeout_; }
  static void SetSleepTimeout(int value) { sleepTimeout_ = value; }
  // Vertical blanks to wait per frame (1: vsync on).
  static int VSyncCount() { return vSyncCount_; }
  static void SetVSyncCount(int count) { vSyncCount_ = count; }

  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

 private:
  static inline int width_ = 750;
  static inline int height_ = 1334;
  static inline int sleepTimeout_ = 0;
  static inline int vSyncCount_ = 1;
};

}  // namespace reaper
