/*
 * Hands vibration and wake requests first to the watcher, if its function is set, then in the
 * browser build to the page. Reloading goes to the page alone.
 */
#include "engine/platform/Device.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page may lack either (a desktop browser, an insecure page); then nothing happens.
EM_JS(void, reaper_page_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});
EM_JS(void, reaper_page_keep_awake, (int on), {
  if (window.reaperSetKeepAwake) window.reaperSetKeepAwake(!!on);
});
EM_JS(void, reaper_page_reload, (), { window.location.reload(); });
#endif

namespace reaper::Device {
namespace {
Watcher& TheWatcher() {
  static Watcher watcher;
  return watcher;
}
}  // namespace

void Vibrate(int milliseconds) {
  // Stops before the watcher too; navigator.vibrate(0) would cancel a buzz still running.
  if (milliseconds <= 0) return;
  if (TheWatcher().vibrate) TheWatcher().vibrate(milliseconds);
#ifdef __EMSCRIPTEN__
  reaper_page_vibrate(milliseconds);
#endif
}

void KeepScreenAwake(bool on) {
  if (TheWatcher().keepAwake) TheWatcher().keepAwake(on);
#ifdef __EMSCRIPTEN__
  reaper_page_keep_awake(on ? 1 : 0);
#endif
}

void ReloadPage() {
#ifdef __EMSCRIPTEN__
  reaper_page_reload();
#endif
}

// Replaces both functions together, so a default Watcher clears them.
void SetWatcher(Watcher watcher) { TheWatcher() = std::move(watcher); }

}  // namespace reaper::Device
