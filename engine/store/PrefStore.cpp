#include "engine/store/PrefStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/JsonNesting.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/store/NumberText.h"
#include "engine/store/StoreFiles.h"

namespace reaper {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFormat = "reaper-row-prefs";
constexpr int kVersion = 1;
// A store nests three levels (the file, its entries, one tagged value); a copy
// nested deeper is damaged, and is refused before anything walks it.
constexpr int kMaxNesting = 8;

std::string Quote(std::string_view text) {
  // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "\"" + std::string.
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}
std::string Errno(int err) { return std::strerror(err); }

// --- UTF-8 -------------------------------------------------------------------
// The JSON file can only carry valid UTF-8; the rules match what the reader
// accepts (no overlong forms, no surrogates, nothing past U+10FFFF).

// Length of the valid sequence starting at `i`, or 0 when it is invalid.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return len;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = Utf8SequenceLength(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// Every byte that starts no valid sequence becomes U+FFFD.
std::string SanitizeUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = Utf8SequenceLength(s, i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(s, i, len);
      i += len;
    }
  }
  return out;
}

// --- checksum ----------------------------------------------------------------
// FNV-1a over a byte form of the entries that does not depend on how JSON or
// floats are printed, so a file written on one platform checks on another.
class Fnv1a {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 0x100000001b3ULL;
    }
  }
  void U64(std::uint64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    Bytes(b, 8);
  }
  void Text(std::string_view s) {
    U64(s.size());
    Bytes(s.data(), s.size());
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

template <class Map>
std::string Checksum(const Map& entries, std::uint64_t generation) {
  Fnv1a h;
  h.U64(generation);
  for (const auto& [key, value] : entries) {
    h.Text(key);
    h.U64(value.index());
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      h.U64(static_cast<std::uint32_t>(*i));
    } else if (const auto* f = std::get_if<float>(&value)) {
      std::uint32_t bits;
      std::memcpy(&bits, f, sizeof bits);
      h.U64(bits);
    } else {
      h.Text(std::get<std::string>(value));
    }
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.Value()));
  return hex;
}

// --- files -------------------------------------------------------------------

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

struct FileRead {
  // Failed: the disk or the permissions refused; the file may be fine.
  enum class State { Missing, Read, Failed, Folder } state = State::Missing;
  std::string content;
  std::string error;
};

FileRead ReadFile(const fs::path& path) {
  FileRead r;
  StoreFiles& files = StoreFiles::Current();
  const int fd = files.Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return r;  // no file, or no folder for it yet
    r.state = FileRead::State::Failed;
    r.error = "cannot be opened: " + Errno(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    files.Close(fd);
    r.state = FileRead::State::Folder;
    r.error = "is a folder, not a file";
    return r;
  }
  char buf[16384];
  for (;;) {
    const ssize_t n = files.Read(fd, buf, sizeof buf);
    if (n > 0) {
      r.content.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      r.state = FileRead::State::Failed;
      r.error = "cannot be read: " + Errno(errno);
      files.Close(fd);
      return r;
    }
  }
  files.Close(fd);
  r.state = FileRead::State::Read;
  return r;
}

// Writes the whole text, syncs and closes; an empty string means success.
std::string WriteSynced(const fs::path& path, std::string_view text) {
  StoreFiles& files = StoreFiles::Current();
  const int fd = files.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + path.string() + ": " + Errno(errno);
  std::size_t done = 0;
  while (done < text.size()) {
    // A short count is no error: the rest follows in the next call, which
    // then reports why the disk took no more.
    const ssize_t n = files.Write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      const int err = n == 0 ? EIO : errno;
      files.Close(fd);
      return "writing " + path.string() + " failed: " + Errno(err);
    }
    done += static_cast<std::size_t>(n);
  }
  if (files.Sync(fd) != 0) {
    const int err = errno;
    files.Close(fd);
    return "syncing " + path.string() + " failed: " + Errno(err);
  }
  if (files.Close(fd) != 0) return "closing " + path.string() + " failed: " + Errno(errno);
  return {};
}

// Makes the renames in `dir` durable; an empty string means success.
std::string SyncFolder(const fs::path& dir) {
  const fs::path d = dir.empty() ? fs::path(".") : dir;
  StoreFiles& files = StoreFiles::Current();
  const int fd = files.Open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return "cannot open the folder " + d.string() + ": " + Errno(errno);
  // Some file systems cannot sync a folder and say so; the rename itself is done.
  const int rc = files.Sync(fd);
  const int err = errno;
  files.Close(fd);
  if (rc != 0 && err != EINVAL && err != ENOTSUP) return "syncing the folder " + d.string() + " failed: " + Errno(err);
  return {};
}

// Renames a damaged copy to "<name>.damaged-<unix seconds>" (then "-2", "-3"
// ... when that name is taken); returns the new name, or empty on failure
// with the reason in `error`.
fs::path MoveAside(const fs::path& path, std::string& error) {
  const std::int64_t seconds = WallClock::Now() / 1000000;
  const std::string base = path.string() + ".damaged-" + std::to_string(seconds);
  for (int n = 1; n < 1000; ++n) {
    fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    if (Exists(target)) continue;
    if (StoreFiles::Current().Rename(path.c_str(), target.c_str()) != 0) {
      error = Errno(errno);
      return {};
    }
    return target;
  }
  error = "every name is taken";
  return {};
}

// --- parsing -----------------------------------------------------------------

using Json = nlohmann::json;

}  // namespace

const char* PrefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int:
      return "int";
    case PrefKind::Float:
      return "float";
    case PrefKind::String:
      return "string";
  }
  return "?";
}

namespace {

// One copy of the store on disk (the file, its backup or an unfinished save).
template <class Map>
struct Copy {
  // Unreadable: the disk or the permissions refused to give it; it may well be
  // complete, so it is neither moved nor written over.
  // Newer: written by a newer build; complete as far as this one can tell,
  // and not this build's to load or replace.
  enum class State { Missing, Valid, Damaged, Unreadable, Newer } state = State::Missing;
  fs::path path;
  Map entries;
  std::uint64_t generation = 0;
  std::string reason;
};

template <class Map, class Value>
bool ParseEntries(const Json& entries, Map& out, std::string& reason) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    const Json& e = it.value();
    if (!e.is_object() || e.size() != 1) {
      reason = "entry " + Quote(it.key()) + " is not one tagged value";
      return false;
    }
    const auto tag = e.begin();
    const Json& v = tag.value();
    if (tag.key() == "i" && v.is_number_integer()) {
      const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                               : v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                                     v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
      if (!fits) {
        reason = "entry " + Quote(it.key()) + " does not fit in 32 bits";
        return false;
      }
      out.emplace(it.key(), Value(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(v.get<std::int64_t>())));
    } else if (tag.key() == "f" && v.is_number()) {
      const double d = v.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        reason = "entry " + Quote(it.key()) + " is no 32-bit float";
        return false;
      }
      out.emplace(it.key(), Value(std::in_place_type<float>, static_cast<float>(d)));
    } else if (tag.key() == "s" && v.is_string()) {
      out.emplace(it.key(), Value(std::in_place_type<std::string>, v.get<std::string>()));
    } else {
      reason = "entry " + Quote(it.key()) + " has an unknown kind";
      return false;
    }
  }
  return true;
}

// Judges the text of one copy; `copy` arrives Damaged and leaves Valid or Newer when it is.
template <class Map, class Value>
void ParseCopy(const std::string& content, Copy<Map>& copy) {
  if (content.empty()) {
    copy.reason = "the file is empty";
    return;
  }
  if (JsonNesting::Exceeds(content, kMaxNesting)) {
    copy.reason =
        "nested more than " + std::to_string(kMaxNesting) + " levels deep: not a preference file of this game";
    return;
  }
  const Json j = Json::parse(content, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    copy.reason = "not valid JSON: cut short or overwritten";
    return;
  }
  const auto format = j.is_object() ? j.find("format") : j.end();
  if (!j.is_object() || format == j.end() || !format->is_string() || format->get<std::string>() != kFormat) {
    copy.reason = "not a preference file of this game";
    return;
  }
  const auto version = j.find("version");
  if (version != j.end() && version->is_number_unsigned() && version->get<std::uint64_t>() > kVersion) {
    // Not damage: a newer build wrote it, and only a newer build may read it.
    copy.state = Copy<Map>::State::Newer;
    copy.reason = "version " + version->dump() + ", this build reads up to version " + std::to_string(kVersion);
    return;
  }
  if (version == j.end() || !version->is_number_integer() || version->get<std::int64_t>() != kVersion) {
    copy.reason = "unsupported version " + (version == j.end() ? std::string("(none)") : version->dump());
    return;
  }
  const auto generation = j.find("generation");
  const auto checksum = j.find("checksum");
  const auto entries = j.find("entries");
  if (generation == j.end() || !generation->is_number_unsigned() || checksum == j.end() || !checksum->is_string() ||
      entries == j.end() || !entries->is_object()) {
    copy.reason = "generation, checksum or entries missing";
    return;
  }
  Map parsed;
  if (!ParseEntries<Map, Value>(*entries, parsed, copy.reason)) return;
  const std::uint64_t gen = generation->get<std::uint64_t>();
  if (Checksum(parsed, gen) != checksum->get<std::string>()) {
    copy.reason = "checksum mismatch: changed or cut after it was written";
    return;
  }
  copy.state = Copy<Map>::State::Valid;
  copy.entries = std::move(parsed);
  copy.generation = gen;
}

template <class Map, class Value>
Copy<Map> ReadCopy(const fs::path& path) {
  Copy<Map> copy;
  copy.path = path;
  FileRead file = ReadFile(path);
  if (file.state == FileRead::State::Missing) return copy;
  if (file.state == FileRead::State::Failed) {
    copy.state = Copy<Map>::State::Unreadable;
    copy.reason = file.error;
    return copy;
  }
  copy.state = Copy<Map>::State::Damaged;
  if (file.state == FileRead::State::Folder) {
    copy.reason = "is a folder, not a file";
    return copy;
  }
  ParseCopy<Map, Value>(file.content, copy);
  return copy;
}

// The mirror's copy, judged like a file; one that cannot be read is missing.
template <class Map, class Value>
Copy<Map> ReadMirror(PrefStore::Mirror* mirror) {
  Copy<Map> copy;
  if (!mirror) return copy;
  std::string error;
  const std::optional<std::string> text = mirror->Read(error);
  if (!error.empty())
    Log::Warning(std::string("PrefStore: ") + mirror->Name() + " cannot be read (" + error + "); it counts as missing");
  if (!text) return copy;
  copy.state = Copy<Map>::State::Damaged;
  ParseCopy<Map, Value>(*text, copy);
  return copy;
}

std::string ValidKey(std::string_view key) {
  if (IsValidUtf8(key)) return std::string(key);
  std::string fixed = SanitizeUtf8(key);
  Log::Error("PrefStore: the key " + Quote(fixed) + " is not valid UTF-8; its invalid bytes were replaced by U+FFFD");
  return fixed;
}

std::string ValidText(std::string_view key, std::string_view value) {
  if (IsValidUtf8(value)) return std::string(value);
  Log::Error("PrefStore: the text for key " + Quote(key) +
             " is not valid UTF-8; its invalid bytes were replaced by U+FFFD");
  return SanitizeUtf8(value);
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace

PrefStore& PrefStore::Current() {
  static PrefStore store;
  return store;
}

void PrefStore::OpenInMemory() {
  entries_.clear();
  file_.clear();
  generation_ = 0;
  readOnly_ = false;
  changed_ = false;
  unreadable_.clear();
  refused_.clear();
  lastFlushError_.clear();
}

PrefStore::OpenResult PrefStore::Open(const std::filesystem::path& file) { return Load(file, false); }

PrefStore::OpenResult PrefStore::OpenReadOnly(const std::filesystem::path& file) { return Load(file, true); }

PrefStore::OpenResult PrefStore::Load(const std::filesystem::path& file, bool readOnly) {
  OpenInMemory();
  file_ = file;
  readOnly_ = readOnly;
  using C = Copy<Map>;
  C copies[4] = {ReadCopy<Map, Value>(file), ReadCopy<Map, Value>(WithSuffix(file, ".bak")),
                 ReadCopy<Map, Value>(WithSuffix(file, ".tmp")), ReadMirror<Map, Value>(mirror_)};
  C& main = copies[0];
  C& backup = copies[1];
  C& unfinished = copies[2];
  C& mirror = copies[3];
  const auto where = [&](const C& c) -> std::string { return &c == &mirror ? mirror_->Name() : c.path.string(); };

  // A copy the disk would not give may be the newest one: loading an older
  // copy and saving over it would lose the player's latest progress. Nothing
  // is loaded, moved or written; Flush refuses until the store is opened again.
  // Only a backup beside a complete file cannot be newer than the file: the
  // next flush replaces it.
  for (const C& c : copies) {
    if (c.state != C::State::Unreadable) continue;
    if (&c == &backup && main.state == C::State::Valid) {
      Log::Warning("PrefStore: the backup " + c.path.string() + " " + c.reason + "; the next save replaces it");
      continue;
    }
    Log::Error("PrefStore: " + c.path.string() + " " + c.reason +
               "; nothing was loaded, and the game will not save over it");
    unreadable_ = c.path.string() + " " + c.reason;
    return OpenResult::Unreadable;
  }
  // A newer build's copy: loading anything older and saving would take its
  // progress away, and the newer build still reads it as it is.
  for (const C& c : copies) {
    if (c.state != C::State::Newer) continue;
    Log::Error("PrefStore: " + where(c) + " was written by a newer version of the game (" + c.reason +
               "); nothing was loaded, moved or written, and the game will not save over it");
    unreadable_ = where(c) + " was written by a newer version of the game (" + c.reason + ")";
    return OpenResult::Newer;
  }

  // The newest complete copy wins; on a tie the file beats its backup, which
  // beats an unfinished save, which beats the mirror.
  C* best = nullptr;
  for (C& c : copies)
    if (c.state == C::State::Valid && (!best || c.generation > best->generation)) best = &c;

  const std::string load = readOnly ? "would load " : "loaded ";
  const auto describe = [&](const C* c) -> std::string {
    if (c == &backup) return load + "the backup " + backup.path.string();
    if (c == &unfinished) return load + "the unfinished save " + unfinished.path.string();
    if (c == &mirror) return load + mirror_->Name();
    return {};
  };
  const std::string emptyStart = readOnly ? "it would start with an empty store" : "starting with an empty store";
  // A dump only looks: damaged copies stay where they are.
  const auto moveAside = [&](const fs::path& path) -> std::string {
    if (readOnly) return "left it in place";
    std::string error;
    const fs::path aside = MoveAside(path, error);
    return aside.empty() ? "could not move it aside (" + error + ")" : "moved it aside to " + aside.string();
  };

  if (main.state == C::State::Damaged) {
    std::string line = "PrefStore: the save file " + main.path.string() + " is damaged (" + main.reason + "); ";
    line += moveAside(main.path) + "; ";
    if (best) {
      line += describe(best);
    } else if (backup.state == C::State::Damaged) {
      line += "the backup " + backup.path.string() + " is damaged too; " + emptyStart;
    } else {
      line += "there is no backup; " + emptyStart;
    }
    Log::Error(line);
  } else if (main.state == C::State::Missing && best) {
    Log::Warning("PrefStore: the save file " + main.path.string() + " is missing; " + describe(best));
  } else if (best && best != &main) {
    Log::Warning("PrefStore: " + describe(best) + ", which is newer than " + main.path.string());
  }

  if (backup.state == C::State::Damaged) {
    std::string line = "PrefStore: the backup " + backup.path.string() + " is damaged (" + backup.reason + "); ";
    line += moveAside(backup.path);
    if (!best) line += "; " + emptyStart;
    Log::Error(line);
  }

  // A damaged mirror cannot be moved aside; the next flush replaces it.
  if (mirror.state == C::State::Damaged) {
    std::string line = "PrefStore: " + where(mirror) + " is damaged (" + mirror.reason + "); ";
    line += best ? describe(best) : emptyStart;
    Log::Error(line);
  }

  // A leftover unfinished save is a flush cut short; once it is not the one
  // loaded it holds nothing worth keeping. The same goes for a backup name
  // linked by a flush that stopped before renaming it into place.
  if (!readOnly) {
    if (unfinished.state != C::State::Missing && best != &unfinished) {
      if (unfinished.state == C::State::Damaged)
        Log::Warning("PrefStore: discarded the unfinished save " + unfinished.path.string() + " (" + unfinished.reason +
                     ")");
      StoreFiles::Current().Unlink(unfinished.path.c_str());
    }
    StoreFiles::Current().Unlink(WithSuffix(file, ".bak.tmp").c_str());
  }

  if (!best) {
    const bool anyDamaged =
        main.state == C::State::Damaged || backup.state == C::State::Damaged || mirror.state == C::State::Damaged;
    return anyDamaged ? OpenResult::Lost : OpenResult::Fresh;
  }
  entries_ = std::move(best->entries);
  generation_ = best->generation;
  if (best == &main) return OpenResult::Loaded;
  if (readOnly) return OpenResult::Recovered;

  // Put the recovered state back where it belongs, so that the next start
  // does not depend on the backup again.
  if (!Flush()) Log::Error("PrefStore: the recovered state could not be written back; it is kept in memory");
  return OpenResult::Recovered;
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = FindString(key);
  return v ? *v : std::string(defaultValue);
}

const std::string* PrefStore::FindString(std::string_view key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  return std::get_if<std::string>(&it->second);
}

void PrefStore::SetInt(std::string_view key, int value) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.insert_or_assign(ValidKey(key), Value(std::in_place_type<std::int32_t>, value));
  } else if (auto* v = std::get_if<std::int32_t>(&it->second)) {
    if (*v == value) return;
    *v = value;
  } else {
    it->second.emplace<std::int32_t>(value);
  }
  changed_ = true;
}

void PrefStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("PrefStore: refusing to store " + std::string(NumberText::RoundTrip(value).View()) + " under key " +
               Quote(key) + "; a saved float must be finite, the key keeps its value");
    return;
  }
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.insert_or_assign(ValidKey(key), Value(std::in_place_type<float>, value));
  } else if (auto* v = std::get_if<float>(&it->second)) {
    // -0 and 0 compare equal but are written differently.
    if (*v == value && std::signbit(*v) == std::signbit(value)) return;
    *v = value;
  } else {
    it->second.emplace<float>(value);
  }
  changed_ = true;
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.insert_or_assign(ValidKey(key), Value(std::in_place_type<std::string>, ValidText(key, value)));
    changed_ = true;
    return;
  }
  if (auto* v = std::get_if<std::string>(&it->second)) {
    if (*v == value) return;
    // In place, so that a text rewritten every frame reuses its buffer.
    if (IsValidUtf8(value)) {
      v->assign(value.data(), value.size());
    } else {
      *v = ValidText(key, value);
    }
  } else {
    it->second.emplace<std::string>(ValidText(key, value));
  }
  changed_ = true;
}

bool PrefStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

std::optional<PrefKind> PrefStore::KindOf(std::string_view key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return static_cast<PrefKind>(it->second.index());
}

void PrefStore::DeleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  changed_ = true;
}

void PrefStore::DeleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  changed_ = true;
}

std::vector<std::string> PrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}

std::string PrefStore::DumpSorted() const {
  std::string out;
  for (const auto& [key, value] : entries_) {
    AppendEscaped(out, key);
    out += '\t';
    out += PrefKindName(static_cast<PrefKind>(value.index()));
    out += '\t';
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      out += NumberText::Int64(*i).View();
    } else if (const auto* f = std::get_if<float>(&value)) {
      out += NumberText::RoundTrip(*f).View();
    } else {
      AppendEscaped(out, std::get<std::string>(value));
    }
    out += '\n';
  }
  return out;
}

std::string PrefStore::Serialize(std::uint64_t generation) const {
  // Plain (sorted) JSON objects: the insertion-ordered kind searches linearly
  // on every insert and doubled the time of a flush.
  Json entries = Json::object();
  for (const auto& [key, value] : entries_) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      entries[key] = Json{{"i", *i}};
    } else if (const auto* f = std::get_if<float>(&value)) {
      entries[key] = Json{{"f", static_cast<double>(*f)}};
    } else {
      entries[key] = Json{{"s", std::get<std::string>(value)}};
    }
  }
  Json root = Json::object();
  root["format"] = kFormat;
  root["version"] = kVersion;
  root["generation"] = generation;
  root["checksum"] = Checksum(entries_, generation);
  root["entries"] = std::move(entries);
  // Keys and texts are valid UTF-8 by construction; "replace" only keeps a
  // bug elsewhere from throwing here.
  return root.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

bool PrefStore::Flush() {
  if (file_.empty()) {
    changed_ = false;
    return true;
  }
  const auto fail = [&](const std::string& why) {
    lastFlushError_ = why;
    Log::Error("PrefStore: could not save to " + file_.string() + ": " + why +
               "; the previous save is kept and the values stay in memory");
    return false;
  };
  if (readOnly_) return fail("the store was opened only to read it");
  if (!refused_.empty()) return fail(refused_);
  if (!unreadable_.empty()) return fail(unreadable_ + " at start, and saving now could replace newer progress");

  const fs::path dir = file_.parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail("cannot create the folder " + dir.string() + ": " + ec.message());
  }

  StoreFiles& files = StoreFiles::Current();
  // At its top the generation stays where it is instead of wrapping to 0,
  // which would let the backup outrank this save; on a tie the file wins.
  const std::uint64_t generation =
      generation_ == std::numeric_limits<std::uint64_t>::max() ? generation_ : generation_ + 1;
  const fs::path tmp = WithSuffix(file_, ".tmp");
  const fs::path bak = WithSuffix(file_, ".bak");
  const std::string text = Serialize(generation);
  if (std::string why = WriteSynced(tmp, text); !why.empty()) {
    files.Unlink(tmp.c_str());
    return fail(why);
  }

  // The current file becomes the backup without ever leaving its place: a
  // second name is linked to it, the new file is renamed over the first name,
  // and only then the second name over the old backup. Each rename replaces a
  // name in one go, so a step that fails leaves every earlier copy where it
  // was. Where links are not supported the file is renamed to the backup
  // instead; for that moment only the backup and the synced new file exist,
  // which Open handles.
  const fs::path bakTmp = WithSuffix(file_, ".bak.tmp");
  bool linked = false;
  if (Exists(file_)) {
    files.Unlink(bakTmp.c_str());
    linked = files.Link(file_.c_str(), bakTmp.c_str()) == 0;
    if (!linked && files.Rename(file_.c_str(), bak.c_str()) != 0)
      Log::Warning("PrefStore: cannot keep a backup at " + bak.string() + ": " + Errno(errno) +
                   "; the older backup stays");
  }
  if (files.Rename(tmp.c_str(), file_.c_str()) != 0) {
    const int err = errno;
    files.Unlink(tmp.c_str());
    if (linked) files.Unlink(bakTmp.c_str());
    return fail("renaming " + tmp.string() + " failed: " + Errno(err));
  }
  if (linked && files.Rename(bakTmp.c_str(), bak.c_str()) != 0) {
    Log::Warning("PrefStore: cannot keep a backup at " + bak.string() + ": " + Errno(errno) +
                 "; the older backup stays");
    files.Unlink(bakTmp.c_str());
  }
  generation_ = generation;
  // The new file is in place: the mirror and a file system that keeps it
  // elsewhere get it now.
  std::string mirrorError;
  const bool mirrored = !mirror_ || mirror_->Write(text, mirrorError);
  if (afterFlush_) afterFlush_();
  if (!mirrored) {
    lastFlushError_ = std::string(mirror_->Name()) + " could not be written: " + mirrorError;
    Log::Error("PrefStore: saved " + file_.string() + " but " + lastFlushError_);
    return false;
  }
  if (std::string why = SyncFolder(dir); !why.empty()) {
    // Reported as a failure: the caller must not count on this save.
    lastFlushError_ = why;
    Log::Error("PrefStore: saved " + file_.string() + " but " + why + "; it may not survive a power loss");
    return false;
  }
  lastFlushError_.clear();
  changed_ = false;
  return true;
}

bool PrefStore::SaveCopyAs(const std::filesystem::path& file, std::string& error) const {
  const fs::path tmp = WithSuffix(file, ".tmp");
  StoreFiles& files = StoreFiles::Current();
  if (std::string why = WriteSynced(tmp, Serialize(generation_)); !why.empty()) {
    files.Unlink(tmp.c_str());
    error = why;
    return false;
  }
  if (files.Rename(tmp.c_str(), file.c_str()) != 0) {
    error = "renaming " + tmp.string() + " failed: " + Errno(errno);
    files.Unlink(tmp.c_str());
    return false;
  }
  if (std::string why = SyncFolder(file.parent_path()); !why.empty()) {
    error = why;
    return false;
  }
  return true;
}

}  // namespace reaper
