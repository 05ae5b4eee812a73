/*
 * Reads and writes the player's text size through the save store, so that callers get one of the
 * two known sizes whatever the store holds.
 */
#include "game/services/TextSizeSetting.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"

namespace reaper::TextSizeSetting {

namespace {
bool warned = false;  // once a run: the layouts ask often
}  // namespace

int Current() {
  const int stored = LocalSave::GetInt(kKey, kNormal);
  if (stored == kNormal || stored == kLarge) return stored;
  if (!warned)
    Log::Warning("the stored text size " + std::to_string(stored) +
                 " is neither 0 (normal) nor 1 (large): normal it is");
  warned = true;
  return kNormal;
}

void Set(int size) {
  if (size != kNormal && size != kLarge) {
    Log::Error("TextSizeSetting: refused the text size " + std::to_string(size) + " (0 normal, 1 large)");
    return;
  }
  // Stored before the message goes out, so a layout that calls Current() while handling it already
  // reads the new size.
  LocalSave::SetInt(kKey, size);
  Send::SendMsg(SendType::TextSizeChanged, Send::Empty());
}

float Scale() { return Current() == kLarge ? kLargeScale : 1.0f; }

const char* Caption(int size) { return size == kLarge ? "Large" : "Normal"; }

}  // namespace reaper::TextSizeSetting
