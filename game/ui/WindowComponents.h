#pragma once

namespace reaper {

// Registers the UI components of the engine, WindowInfo, UIRootTwoD and every
// window class with the ComponentRegistry, so window assets can name them.
// Safe to call more than once.
void RegisterWindowComponents();

}  // namespace reaper
