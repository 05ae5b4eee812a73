/*
 * Turns the travelling entries of a preference store into one checksummed line of text, reads such
 * a line back, and swaps a store's contents for it. Export filters, serializes, packs and encodes;
 * Parse undoes those steps in reverse and yields entries without touching a store, which changes
 * only once they reach Import or ApplyTo. Ascending key order runs through the whole format: the
 * shared-prefix coding feeds on it, Deserialize insists on it and Summarize searches by it.
 * StaysBehind filters in both directions, so a line can neither carry nor overwrite a device
 * setting. The one thing that changes here between calls is the restart handler.
 */
#include "game/core/SaveLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/store/NumberText.h"
#include "engine/store/TextPacking.h"

namespace reaper::SaveLine {
namespace {

// A payload past this is no save of ours, whatever its header claims.
constexpr std::size_t kMaxPayload = 1 << 20;
constexpr std::string_view kOfflineDate = "OfflineDate";
constexpr std::string_view kWorldKey = "CUR_WORLD_ID";

// Built on first use, so a handler may be set even while other globals are still being
// initialized.
std::function<void()>& RestartHandler() {
  static std::function<void()> handler;
  return handler;
}

char KindLetter(PrefKind kind) { return kind == PrefKind::Int ? 'i' : kind == PrefKind::Float ? 'f' : 's'; }

// Leaves raw tabs and newlines in the text to mean only "end of key" and "end of value"; the
// backslash is doubled so that ReadEscaped can tell it from an escape.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '\\' || c == '\t' || c == '\n') out += '\\';
    out += c == '\t' ? 't' : c == '\n' ? 'n' : c;
  }
}

// The payload: the entries sorted by key, each "<kind><shared><rest of the
// key>\t<value>\n", where <shared> is one byte, the count of leading bytes
// the key shares with the one before (at most 255): the keys of the graves,
// houses and upgrades differ in a digit or two.
std::string Serialize(const std::vector<Entry>& entries) {
  std::string out;
  // A view into the entry before, not a copy; it holds because the vector does not change during
  // the loop.
  std::string_view previous;
  for (const Entry& e : entries) {
    std::size_t shared = 0;
    // After "Grave_1_1_X" the key "Grave_1_2_X" shares 8 bytes, so only "2_X" is written. The cap
    // of 255 is what one byte can hold.
    const std::size_t most = std::min({previous.size(), e.key.size(), std::size_t{255}});
    while (shared < most && previous[shared] == e.key[shared]) ++shared;
    out += KindLetter(e.kind);
    // A count of 9 or 10 is the same byte as a tab or newline. That does no harm, as the reader
    // takes this byte by position and never searches for it.
    out += static_cast<char>(shared);
    // The shared count is of raw key bytes, so the key is cut first and escaped after; the reader
    // likewise joins an unescaped prefix to the unescaped rest.
    AppendEscaped(out, std::string_view(e.key).substr(shared));
    out += '\t';
    if (e.kind == PrefKind::Int)
      out += NumberText::Int64(e.i).View();
    else if (e.kind == PrefKind::Float)
      out += NumberText::RoundTrip(e.f).View();
    else
      AppendEscaped(out, e.s);
    out += '\n';
    previous = e.key;
  }
  return out;
}

// Reads up to the unescaped `stop` from `at`; false when the payload ends first.
bool ReadEscaped(std::string_view payload, std::size_t& at, char stop, std::string& out) {
  // On success `at` stands just past `stop`. The text is appended to `out`, not assigned, which
  // lets Deserialize pass a key that already holds its shared prefix.
  while (at < payload.size()) {
    const char c = payload[at++];
    if (c == stop) return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (at >= payload.size()) return false;
    const char e = payload[at++];
    // Anything but 't' and 'n' stands for itself, which is how a doubled backslash becomes one
    // again.
    out += e == 't' ? '\t' : e == 'n' ? '\n' : e;
  }
  return false;
}

// On failure `out` may already hold the entries read so far; Parse clears them.
bool Deserialize(std::string_view payload, std::vector<Entry>& out, std::string& error) {
  std::size_t at = 0;
  std::string previous;
  while (at < payload.size()) {
    const std::size_t entryNumber = out.size() + 1;
    const auto fail = [&](const std::string& why) {
      error = "entry " + std::to_string(entryNumber) + " of the line " + why;
      return false;
    };
    if (payload.size() - at < 2) return fail("is cut short");
    Entry e;
    const char kind = payload[at++];
    if (kind == 'i')
      e.kind = PrefKind::Int;
    else if (kind == 'f')
      e.kind = PrefKind::Float;
    else if (kind == 's')
      e.kind = PrefKind::String;
    else
      return fail("has an unknown kind");
    // Through unsigned char, as a plain char may be signed: a count of 200 would become -56 and
    // then a huge size.
    const std::size_t shared = static_cast<unsigned char>(payload[at++]);
    // The first entry has nothing before it, so its count must be 0.
    if (shared > previous.size()) return fail("shares more of its key than the one before has");
    e.key = previous.substr(0, shared);
    std::string value;
    if (!ReadEscaped(payload, at, '\t', e.key) || !ReadEscaped(payload, at, '\n', value)) return fail("is cut short");
    if (e.key.empty()) return fail("has an empty key");
    // Strictly ascending, so a repeated key is refused as well.
    if (!out.empty() && !(out.back().key < e.key)) return fail("is out of order");
    if (e.kind == PrefKind::Int) {
      const auto v = NumberText::ParseInt64(value);
      // The range is checked while the value is still 64 bits wide: 2147483648 is refused here
      // instead of wrapping in the cast below.
      if (!v || *v < INT32_MIN || *v > INT32_MAX || value.find_first_of(" \t") != std::string::npos)
        return fail("holds no whole number for " + e.key);
      e.i = static_cast<std::int32_t>(*v);
    } else if (e.kind == PrefKind::Float) {
      // Decimal only (no "inf", "nan" or hexadecimal), read straight into a
      // float: through a double the shortest text could round twice.
      // (strtof, as the browser's library has no from_chars for floats; a
      // subnormal reads as itself, too large a number as infinity.)
      char* end = nullptr;
      if (value.empty() || value.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return fail("holds no number for " + e.key);
      e.f = std::strtof(value.c_str(), &end);
      // The character check above still lets "1.2.3" through; strtof stops after "1.2", so the end
      // pointer catches it. "1e39" is read whole but becomes infinity.
      if (end != value.c_str() + value.size() || !std::isfinite(e.f)) return fail("holds no number for " + e.key);
    } else {
      e.s = std::move(value);
    }
    // Set before the filter and the move: the next key's count refers to this one even when this
    // one is left out.
    previous = e.key;
    // A line from another build may carry what stays behind here: it is left out.
    if (!StaysBehind(e.key)) out.push_back(std::move(e));
  }
  return true;
}

// Nine digits at most, so the largest value is 999999999 and the std::stoul calls in Parse can
// neither overflow nor throw.
bool AllDigits(std::string_view s) {
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Nothing here sorts: the order Serialize needs is the one Keys() gives. KindOf is dereferenced
// unchecked because the key has just come from the same store.
std::vector<Entry> ReadAll(const PrefStore& store) {
  std::vector<Entry> out;
  for (const std::string& key : store.Keys()) {
    Entry e;
    e.key = key;
    e.kind = *store.KindOf(key);
    if (e.kind == PrefKind::Int)
      e.i = store.GetInt(key);
    else if (e.kind == PrefKind::Float)
      e.f = store.GetFloat(key);
    else
      e.s = store.GetString(key);
    out.push_back(std::move(e));
  }
  return out;
}

void Put(PrefStore& store, const Entry& e) {
  if (e.kind == PrefKind::Int)
    store.SetInt(e.key, e.i);
  else if (e.kind == PrefKind::Float)
    store.SetFloat(e.key, e.f);
  else
    store.SetString(e.key, e.s);
}

// The way back after a failed flush. It restores the store in memory and writes nothing itself.
void ReplaceAll(PrefStore& store, const std::vector<Entry>& entries) {
  store.DeleteAll();
  for (const Entry& e : entries) Put(store, e);
}

}  // namespace

const std::vector<std::string_view>& DeviceSettingKeys() {
  // What belongs to the device or to the player's taste on it, not to the
  // graveyard: the language, the sound and music, the phone's buzz and
  // screen, the picture's quality, the text size, the number notation and
  // the buy multiplier.
  static const std::vector<std::string_view> keys = {
      "CurLanguage",  "OpenMusic", "OpenSound", "OpenVirate",    "OpenWakeLock",
      "WorldQuality", "TextSize",  "Notation",  "BuyMultiplier",
  };
  return keys;
}

bool StaysBehind(std::string_view key) {
  if (key == kOfflineDate) return true;
  const auto& keys = DeviceSettingKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<Entry> TravellingEntries(const PrefStore& store) {
  std::vector<Entry> all = ReadAll(store);
  // Erasing keeps the remaining entries in their order.
  std::erase_if(all, [](const Entry& e) { return StaysBehind(e.key); });
  return all;
}

std::string Export(const PrefStore& store) {
  const std::string payload = Serialize(TravellingEntries(store));
  std::string packed = TextPacking::LzPack(payload);
  char method = 'L';
  // Short or varied payloads may not shrink; then the raw bytes go out as "N", also on a tie.
  if (packed.size() >= payload.size()) {
    packed = payload;
    method = 'N';
  }
  const std::string text = TextPacking::Base64Encode(packed);
  char crc[9];
  // Taken over the unpacked payload, so the check in Parse covers the unpacking too. The padding
  // matters: Parse accepts exactly eight lower-case digits.
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(TextPacking::Crc32(payload)));
  std::string line(kPrefix);
  line += std::to_string(kFormatVersion);
  line += '.';
  line += method;
  line += '.';
  line += std::to_string(text.size());
  line += '.';
  line += std::to_string(payload.size());
  line += '.';
  line += crc;
  line += '.';
  line += text;
  return line;
}

Parsed Parse(std::string_view given) {
  Parsed result;
  std::string line;
  line.reserve(given.size());
  for (const char c : given)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') line += c;
  // Clears the entries, so a refused line never hands over half a list.
  const auto refuse = [&](std::string why) {
    result.entries.clear();
    result.error = std::move(why);
    return result;
  };
  if (line.empty()) return refuse("the line is empty");
  if (line.compare(0, kPrefix.size(), kPrefix) != 0) {
    // A line such as "RRS" is the start of the prefix and counts as cut, not as foreign.
    if (std::string_view(kPrefix).substr(0, line.size()) == line) return refuse("the line is cut short");
    return refuse("this is not a Reaper Row save line (it should start with \"RRSAVE.\")");
  }
  std::string_view rest = std::string_view(line).substr(kPrefix.size());
  // The version first: a newer line is named as such whatever its layout.
  const std::string_view versionText = rest.substr(0, std::min(rest.find_first_not_of("0123456789"), rest.size()));
  if (versionText.empty())
    return refuse(rest.empty() ? "the line is cut short" : "the line's format version is no number");
  // More than nine digits counts as newer without being converted, since std::stoi throws on a
  // number too large for an int.
  if (versionText.size() > 9 || std::stoi(std::string(versionText)) > kFormatVersion)
    return refuse("the line comes from a newer version of the game (format " + std::string(versionText) +
                  "; this one reads format " + std::to_string(kFormatVersion) + " and older)");
  if (std::stoi(std::string(versionText)) < 1) return refuse("the line's format version 0 does not exist");
  std::vector<std::string_view> fields;
  // Five fields end in a dot: version, method, characters, bytes and checksum. What is left in
  // `rest` is the base64 text.
  for (int i = 0; i < 5; ++i) {
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return refuse("the line is cut short");
    fields.push_back(rest.substr(0, dot));
    rest.remove_prefix(dot + 1);
  }
  // Catches "1x", whose leading digits alone would pass as version 1.
  if (fields[0] != versionText) return refuse("the line's format version is no number");
  const std::string_view method = fields[1], charsText = fields[2], sizeText = fields[3], crcText = fields[4];
  if (method != "L" && method != "N")
    return refuse("the line is packed in an unknown way (\"" + std::string(method) + "\")");
  if (!AllDigits(charsText) || !AllDigits(sizeText)) return refuse("the line's lengths are damaged");
  const std::size_t chars = std::stoul(std::string(charsText));
  const std::size_t size = std::stoul(std::string(sizeText));
  // Checked before unpacking, so a false header cannot ask LzUnpack for a huge result.
  if (size > kMaxPayload)
    return refuse("the line claims " + std::string(sizeText) + " bytes, more than any save holds");
  if (crcText.size() != 8 || crcText.find_first_not_of("0123456789abcdef") != std::string_view::npos)
    return refuse("the line's checksum is damaged");
  if (rest.size() < chars)
    return refuse("the line is cut short (" + std::to_string(rest.size()) + " of " + std::to_string(chars) +
                  " characters)");
  if (rest.size() > chars)
    return refuse("the line is longer than it says (" + std::to_string(rest.size()) + " characters, not " +
                  std::to_string(chars) + ")");
  const auto packed = TextPacking::Base64Decode(rest);
  if (!packed) return refuse("the line holds characters no save line has");
  std::optional<std::string> payload;
  if (method == "L")
    payload = TextPacking::LzUnpack(*packed, size);
  else if (packed->size() == size)
    payload = *packed;
  char crc[9];
  if (payload) std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(TextPacking::Crc32(*payload)));
  // The order of the tests matters: without a payload `crc` was never filled. An unpacking failure
  // or a wrong "N" length ends here too.
  if (!payload || crcText != crc) return refuse("the checksum does not match: the line was changed or damaged");
  std::string why;
  if (!Deserialize(*payload, result.entries, why)) return refuse(why);
  return result;
}

Summary Summarize(const std::vector<Entry>& entries) {
  Summary s;
  const auto find = [&](std::string_view key) -> const Entry* {
    // A binary search, so the entries must be sorted by key, as Parse and TravellingEntries
    // deliver them.
    const auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                     [](const Entry& e, std::string_view k) { return e.key < k; });
    return it != entries.end() && it->key == key ? &*it : nullptr;
  };
  if (const Entry* w = find(kWorldKey); w && w->kind == PrefKind::Int) s.world = w->i;
  // The closing underscore keeps world 1 from counting the keys of world 10.
  const std::string prefix = "Grave_" + std::to_string(s.world) + "_";
  for (const Entry& e : entries) {
    if (e.key.size() > prefix.size() && e.key.compare(0, prefix.size(), prefix) == 0 &&
        e.key.ends_with("_UNLOCK_STATE") && e.kind == PrefKind::String && e.s == "Unlock")
      ++s.graves;
  }
  if (const Entry* g = find("Gold"); g && g->kind == PrefKind::String)
    s.gold = NumberText::ParseDouble(g->s).value_or(0.0);
  return s;
}

void ApplyTo(PrefStore& store, const std::vector<Entry>& entries, std::int64_t nowSeconds) {
  // Read before DeleteAll, which would take the device settings with it.
  std::vector<Entry> kept = ReadAll(store);
  std::erase_if(kept, [](const Entry& e) { return !StaysBehind(e.key); });
  store.DeleteAll();
  for (const Entry& e : entries)
    if (!StaysBehind(e.key)) Put(store, e);
  // An old "OfflineDate" comes back with these, so the new one has to be set after this loop.
  for (const Entry& e : kept) Put(store, e);
  // The time away starts now: the hours the line spent in a clipboard are no
  // time the reapers worked.
  store.SetString(kOfflineDate, NumberText::Int64(nowSeconds).View());
}

bool Import(PrefStore& store, const std::vector<Entry>& entries, std::int64_t nowSeconds, std::string& error) {
  // An empty store has nothing worth keeping, and one without a file has no folder to keep it in.
  // A failed copy ends the import before anything has changed.
  if (store.Size() > 0 && !store.File().empty()) {
    const std::filesystem::path before = store.File().parent_path() / kBeforeImportFile;
    std::string why;
    if (!store.SaveCopyAs(before, why)) {
      error = "the current progress could not be kept in " + before.string() + ": " + why;
      return false;
    }
  }
  // Holds every key, including those that stay behind, because ApplyTo also changes "OfflineDate".
  const std::vector<Entry> replaced = ReadAll(store);
  ApplyTo(store, entries, nowSeconds);
  if (!store.Flush()) {
    error = "the imported save could not be written: " + store.LastFlushError();
    ReplaceAll(store, replaced);
    return false;
  }
  return true;
}

bool ImportAndRestart(const std::vector<Entry>& entries, std::string& error) {
  PrefStore& store = PrefStore::Current();
  // Import takes whole seconds, so the microseconds of the clock are divided down.
  const std::int64_t now = WallClock::Now() / 1000000;
  if (!Import(store, entries, now, error)) {
    Log::Error("SaveLine: " + error);
    return false;
  }
  // The models still hold the replaced progress and would write it back.
  store.RefuseSaves("an imported save was written and the game starts again on it");
  Log::Info("SaveLine: imported " + std::to_string(entries.size()) + " keys; the game starts again");
  // Calling an empty std::function throws, hence the test. The import counts as done even when no
  // handler is set.
  if (RestartHandler()) RestartHandler()();
  return true;
}

void SetRestartHandler(std::function<void()> handler) { RestartHandler() = std::move(handler); }

}  // namespace reaper::SaveLine
