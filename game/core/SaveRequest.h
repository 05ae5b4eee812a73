#pragma once

#include <optional>

namespace reaper {

// Why the game's progress goes to disk.
enum class SaveReason {
  Autosave,     // something changed and has waited long enough
  Purchase,     // gold spent on a grave, a house or an upgrade
  Unlock,       // a grave or house opened
  Level,        // a grave or global upgrade gained a level
  Prestige,     // a grave started over at a higher prestige
  Reward,       // gold or a boost from a reward or an offer
  TutorialEnd,  // the last tutorial step was passed
  FocusLoss,
  Quit,
};

// "purchase", "tutorial end": for log lines.
const char* SaveReasonName(SaveReason reason);

// Where a model or a window asks for a save point at once, after progress a
// player would hate to lose. The request only marks it: the start-up object
// serves it in its next frame tick, once the whole change (gold, state and
// the messages that follow) is in the store, and several requests of one
// frame make one save.
namespace SaveRequest {
void Now(SaveReason reason);
// The first reason asked for since the last Take; clears it.
std::optional<SaveReason> Take();
}  // namespace SaveRequest

}  // namespace reaper
