#pragma once

namespace reaper {

// The layer canvas a window lives under; the numbers are stored in window assets.
enum class WindowType { Normal = 0, Modal = 1, Tips = 2, System = 3 };

}  // namespace reaper
