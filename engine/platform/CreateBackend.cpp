#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"

namespace reaper {

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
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
  }
  if (backend) return backend;
  Log::Warning("the " + BackendName(options.kind) + " backend cannot start: " + error + "; running headless");
  return CreateHeadlessBackend();
}

}  // namespace reaper
