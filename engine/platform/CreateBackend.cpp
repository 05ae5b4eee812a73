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
  if (options.kind != BackendKind::Headless) {
    Log::Warning("the " + BackendName(options.kind) + " backend is not available in this build; running headless");
  }
  return CreateHeadlessBackend();
}

}  // namespace reaper
