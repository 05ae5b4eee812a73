#pragma once

namespace reaper::GameSteps {

// The managers' start-up, in its one fixed order (see GameSteps.cpp).
void InitLogic();
// The models' frame tick, in its fixed order.
void FrameTick();
// What the game does on losing focus (`paused` true) or regaining it, and at quit.
void OnPause(bool paused);

}  // namespace reaper::GameSteps
