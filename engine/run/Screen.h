#pragma once

namespace reaper {

// How far in from each edge of the surface (pixels) the layout keeps what
// must be seen and tapped: a phone's notch, rounded corners and home bar
// cover the rest. All zero on the desktop and offscreen.
struct ScreenInsets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const ScreenInsets&) const = default;
};

// The size of the drawing surface in pixels, set by the backend (headless
// runs keep the default phone portrait size).
class Screen {
 public:
  // Sides a run may ask for (--size, a recording). The HUD scales to the
  // surface by its shorter side (Canvas::ScreenScale): below 240 pixels its buttons
  // and texts are too small to tap or read; above 8192 the frame outgrows
  // the texture size common GPUs can hold.
  static constexpr int kMinSide = 240;
  static constexpr int kMaxSide = 8192;
  // No edge of the safe area is inset by more than this share of its side:
  // notches and home bars take well under a tenth, and a layout keeps at
  // least half of each side whatever a page reports.
  static constexpr double kMostInsetShare = 0.25;

  using Insets = ScreenInsets;

  static int Width() { return width_; }
  static int Height() { return height_; }
  // -1: never dim or sleep while the game runs.
  static int SleepTimeout() { return sleepTimeout_; }
  static void SetSleepTimeout(int value) { sleepTimeout_ = value; }
  // Vertical blanks to wait per frame (1: vsync on).
  static int VSyncCount() { return vSyncCount_; }
  static void SetVSyncCount(int count) { vSyncCount_ = count; }

  // The safe area's insets for the present size: what the backend last set,
  // each edge clamped to 0..kMostInsetShare of its side.
  static Insets SafeArea() { return safeArea_; }
  // The backend's insets in pixels (a browser's CSS safe-area insets times
  // its pixel ratio), rounded to whole pixels. Negative, non-finite or
  // oversized values are clamped, with a log line when they arrive.
  static void SetSafeArea(double left, double top, double right, double bottom);

  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    safeArea_ = Clamped(asked_);
  }

 private:
  struct Asked {
    double left, top, right, bottom;
    bool operator==(const Asked&) const = default;
  };
  static Insets Clamped(const Asked& asked);

  static inline int width_ = 750;
  static inline int height_ = 1334;
  static inline int sleepTimeout_ = 0;
  static inline int vSyncCount_ = 1;
  static inline Asked asked_{0.0, 0.0, 0.0, 0.0};
  static inline Insets safeArea_{};
};

}  // namespace reaper
