/*
 * Holds the failure as one string shared by all functions here: an empty string means no failure,
 * so no separate flag can disagree with the text.
 */
#include "game/StartFailure.h"

#include "engine/base/Log.h"
#include "engine/store/PrefStore.h"

namespace reaper::StartFailure {
namespace {
std::string& Stored() {
  static std::string line;
  return line;
}
}  // namespace

void Report(std::string_view what) {
  if (!Stored().empty()) return;  // the first damage is the one named
  Stored() = "the game's data is damaged: " + std::string(what) +
             "; the game stops before it could save over the player's progress";
  Log::Error(Stored());
  // The store gets the same line as the log, as its reason for refusing.
  PrefStore::Current().RefuseSaves(Stored());
}

bool Failed() { return !Stored().empty(); }

const std::string& Line() { return Stored(); }

void Reset() { Stored().clear(); }

}  // namespace reaper::StartFailure
