/*
 * Counts and logs each rating request, then runs the installed dialog if there is one.
 */
#include "game/core/RatePlugin.h"

#include <utility>

#include "engine/base/Log.h"

namespace reaper {
namespace {
int requests = 0;
// Built on first use, so a dialog can be installed even during static initialisation.
std::function<void()>& StoreDialog() {
  static std::function<void()> dialog;
  return dialog;
}
}  // namespace

bool RatePlugin::ShowRate() {
  ++requests;
  Log::Info("ShowRate");
  if (!StoreDialog()) return false;
  StoreDialog()();
  return true;
}

void RatePlugin::SetStoreDialog(std::function<void()> dialog) { StoreDialog() = std::move(dialog); }

int RatePlugin::RequestCount() { return requests; }

}  // namespace reaper
