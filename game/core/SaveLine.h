#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/PrefStore.h"

namespace reaper {

// A player's progress as one line of text, to carry a save to another device
// or browser:
//   RRSAVE.1.L.<characters>.<bytes>.<crc32>.<base64>
// the format version, how the payload is packed ("L": TextPacking's LZ, "N":
// not packed), the length of the base64 text, the payload's length, the
// payload's CRC-32 (eight hex digits) and the payload in base64.
//
// Every stored key travels except the device settings (DeviceSettingKeys:
// language, sound, vibration, quality, text size, notation, buy multiplier,
// ...) and "OfflineDate", which an import sets to its own time: a new key
// of progress travels without anyone listing it.
namespace SaveLine {

inline constexpr int kFormatVersion = 1;
inline constexpr std::string_view kPrefix = "RRSAVE.";
// The name the replaced store is kept under beside the store, once per import.
inline constexpr std::string_view kBeforeImportFile = "prefs.before-import.json";

struct Entry {
  std::string key;
  PrefKind kind = PrefKind::Int;
  std::int32_t i = 0;
  float f = 0.0f;
  std::string s;
  bool operator==(const Entry&) const = default;
};

// The keys of this device that stay behind on export and on import.
const std::vector<std::string_view>& DeviceSettingKeys();
// Whether `key` stays behind: a device setting or "OfflineDate".
bool StaysBehind(std::string_view key);

// Every key of `store` that travels, sorted.
std::vector<Entry> TravellingEntries(const PrefStore& store);
// The line for what `store` holds.
std::string Export(const PrefStore& store);

struct Parsed {
  std::vector<Entry> entries;  // sorted by key, none that stays behind
  std::string error;           // set (one line, why) when the line is refused
  bool Ok() const { return error.empty(); }
};
// Reads a line (white space anywhere in it, as a mail or chat may wrap it, is
// ignored). A cut line, a wrong checksum, a newer format or anything else
// that is no line of ours is refused with the reason.
Parsed Parse(std::string_view line);

// What a line holds, for the player to see before replacing anything.
struct Summary {
  int world = 1;   // "CUR_WORLD_ID"
  int graves = 0;  // graves unlocked in that world
  double gold = 0.0;
};
Summary Summarize(const std::vector<Entry>& entries);

// Replaces every travelling key of `store` with `entries` and sets
// "OfflineDate" to `nowSeconds`; the device settings are kept. Memory only.
void ApplyTo(PrefStore& store, const std::vector<Entry>& entries, std::int64_t nowSeconds);

// The import as a whole, through the store's own save path: the store as it
// is now is written beside it as prefs.before-import.json (not when it is
// empty), the entries are applied and flushed. False with `error` when a
// write failed; the store then holds what it held before.
bool Import(PrefStore& store, const std::vector<Entry>& entries, std::int64_t nowSeconds, std::string& error);

// In the running game: Import into the current store, then every later save
// is refused (what the running game holds in memory is the replaced progress)
// and play restarts on the imported store through the restart handler.
bool ImportAndRestart(const std::vector<Entry>& entries, std::string& error);
// How the running game starts again (the desktop runs itself anew, the
// browser reloads the page); set by the program. Unset: nothing restarts.
void SetRestartHandler(std::function<void()> handler);

}  // namespace SaveLine

}  // namespace reaper
