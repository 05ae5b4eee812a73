/*
 * Chooses what the game runs on and creates it, so that asking for a backend that cannot start
 * still gives a headless one. The creation functions report failure as null plus a reason in
 * `error`, which ends up in the warning. The preprocessor branches supply refusing versions of the
 * backends a build cannot run, so the switch in CreateBackend can name them all.
 */
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"

namespace reaper {

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // An empty variable counts as unset: DISPLAY="" with WAYLAND_DISPLAY="wayland-0" gives true,
  // both empty give false.
  return (x && *x) || (w && *w);
}

BackendKind DefaultBackendKind() {
#ifdef __EMSCRIPTEN__
  return BackendKind::Web;
#else
  return DisplayAvailable() ? BackendKind::Window : BackendKind::Headless;
#endif
}

std::unique_ptr<Backend> CreateBackend(const BackendOptions& options) {
  std::string error;
  std::unique_ptr<Backend> backend;
  switch (options.kind) {
    case BackendKind::Headless:
      return CreateHeadlessBackend();
    case BackendKind::Window:
      backend = CreateWindowBackend(options, error);
      break;
    case BackendKind::Offscreen:
      backend = CreateOffscreenBackend(options, error);
      break;
    case BackendKind::Web:
      backend = CreateWebBackend(options, error);
      break;
  }
  // Headless has already returned above, so it never falls back to itself with a warning.
  if (backend) return backend;
  Log::Warning("the " + BackendName(options.kind) + " backend cannot start: " + error + "; running headless");
  return CreateHeadlessBackend();
}

// Each build has the backends its platform can run; the others say why not.
#ifndef __EMSCRIPTEN__
void SetPageQueryHandler(PageQueryHandler) {}
#endif
#ifdef __EMSCRIPTEN__
std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions&, std::string& error) {
  error = "the browser build has no desktop window; the page's canvas is the web backend";
  return nullptr;
}
std::unique_ptr<Backend> CreateOffscreenBackend(const BackendOptions&, std::string& error) {
  error = "the browser build has no EGL; the page's canvas is the web backend";
  return nullptr;
}
#else
std::unique_ptr<Backend> CreateWebBackend(const BackendOptions&, std::string& error) {
  error = "the web backend runs only in the browser build (scripts/web)";
  return nullptr;
}
#endif

}  // namespace reaper
