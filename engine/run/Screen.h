#pragma once

namespace reaper {

// The size of the drawing surface in pixels, set by the backend (headless
// runs keep the default phone portrait size).
class Screen {
 public:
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
