/*
 * Holds at most one pending save reason: Now files it, Take hands it over and empties the slot,
 * and SaveReasonName words it for the log.
 */
#include "game/core/SaveRequest.h"

namespace reaper {
namespace {

std::optional<SaveReason> g_pending;

}  // namespace

const char* SaveReasonName(SaveReason reason) {
  switch (reason) {
    case SaveReason::Autosave:
      return "autosave";
    case SaveReason::Purchase:
      return "purchase";
    case SaveReason::Unlock:
      return "unlock";
    case SaveReason::Level:
      return "level";
    case SaveReason::Prestige:
      return "prestige";
    case SaveReason::Reward:
      return "reward";
    case SaveReason::TutorialEnd:
      return "tutorial end";
    case SaveReason::FocusLoss:
      return "focus loss";
    case SaveReason::Quit:
      return "quit";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "?";
}

void SaveRequest::Now(SaveReason reason) {
  // The earliest reason stays: Purchase followed by Level is taken as Purchase.
  if (!g_pending) g_pending = reason;
}

std::optional<SaveReason> SaveRequest::Take() {
  const std::optional<SaveReason> reason = g_pending;
  g_pending.reset();
  return reason;
}

}  // namespace reaper
