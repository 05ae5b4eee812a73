#pragma once

namespace reaper {

// Registers the UI components of the engine, WindowInfo, UIRootTwoD and every
// window class with the ComponentRegistry, so window assets can name them.
// Safe to call more than once.
void RegisterWindowComponents();
// Lets the models close the upgrade and tutorial windows and open the
// offline reward (ModelHooks); once at start-up, before the models need them.
void InstallWindowHooks();

}  // namespace reaper
