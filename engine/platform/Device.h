#pragma once

#include <functional>

namespace reaper::Device {

// What a phone does besides drawing and playing sound. In the browser these
// reach the page (navigator.vibrate, the screen wake lock) where it has
// them; on the desktop they do nothing. A test may watch the requests.

// A short buzz, `milliseconds` long.
void Vibrate(int milliseconds);
// Keeps the screen from dimming while the game is shown (on) or lets it dim.
void KeepScreenAwake(bool on);

// The browser build loads the page again (the game starts over from its
// store); natively nothing happens.
void ReloadPage();

// Receives every request instead of nothing on the desktop (and besides the
// page in the browser); an empty function stops that.
struct Watcher {
  std::function<void(int milliseconds)> vibrate;
  std::function<void(bool on)> keepAwake;
};
void SetWatcher(Watcher watcher);

}  // namespace reaper::Device
