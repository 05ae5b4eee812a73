#pragma once

namespace reaper {

// How a window appears and goes; the numbers are stored in window assets.
enum class OpenAnimType { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };

}  // namespace reaper
