#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace reaper::Clipboard {

// The system's clipboard where the platform has one: the window's (SDL) on
// the desktop, navigator.clipboard on a secure page in the browser. Where
// there is none (headless, offscreen, a plain-http page) Copy says so and
// the caller shows the text selected for the player to copy by hand.

// Hands `text` to the clipboard; false when there is none to hand it to.
bool Copy(std::string_view text);
// Text to paste: the desktop clipboard's; in the browser the player pastes
// it into the page's prompt. nullopt when there is nothing (or no clipboard).
std::optional<std::string> Paste();

// In the browser, shows `text` in a box over the game with all of it
// selected, so the system's own copy takes it; false natively (the game
// shows it selected itself). HideSelected takes the box away.
bool ShowSelected(std::string_view text);
void HideSelected();

// The clipboard of the running platform, set by its backend (the window's)
// or by a test; empty functions: none.
struct Platform {
  std::function<bool(std::string_view)> copy;
  std::function<std::optional<std::string>()> paste;
};
void SetPlatform(Platform platform);

}  // namespace reaper::Clipboard
