/*
 * Logs and counts rating requests; the count starts at zero each process.
 */
#include "game/core/RatePlugin.h"

#include "engine/base/Log.h"

namespace reaper {
namespace {
int requests = 0;
}

void RatePlugin::ShowRate() {
  ++requests;
  Log::Info("ShowRate");
}

int RatePlugin::RequestCount() { return requests; }

}  // namespace reaper
