#pragma once

namespace reaper {

// The size of the drawing surface in pixels, set by the backend (headless
// runs keep the default phone portrait size).
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

 private:
  static inline int width_ = 750;
  static inline int height_ = 1334;
};

}  // namespace reaper
