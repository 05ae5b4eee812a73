#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace reaper {

enum class PrefKind : std::uint8_t { Int, Float, String };

// "int", "float" or "string": the names used in dumps and log lines.
const char* PrefKindName(PrefKind kind);

// The persistent key-value preference store. Keys are case-sensitive; each key
// holds one 32-bit int, one 32-bit float or one UTF-8 string. Reads and writes
// touch memory only; Flush is the one operation that writes the file, so
// setters may run every frame. Writing a value an existing key already holds,
// or a string no longer than the one it replaces, allocates nothing.
//
// On disk it is JSON; the checksum covers the generation and every entry,
// so a file that still parses but was cut or edited is caught:
//   {"checksum":"9f0c...","entries":{"Gold":{"s":"12"},"LEVEL":{"i":3},"t":{"f":0.5}},
//    "format":"reaper-row-prefs","generation":7,"version":1}
// Flush writes "<file>.tmp", syncs it, keeps the previous file as
// "<file>.bak" and renames the new one into place, so a kill at any moment
// leaves at least one complete state, and Open picks the newest complete one.
// Every file call goes through StoreFiles, where tests inject disk faults.
//
// The format changes only together with "version", and this reader keeps a
// reader for every older version: a file written by any released build loads.
// A copy written by a newer build is refused as a whole: nothing is loaded,
// moved or written over, and Flush refuses (OpenResult::Newer).
//
// A mirror (the browser's localStorage) holds one more copy outside the
// folder: every flush writes it once the file is in place, and Open weighs it
// with the file, the backup and an unfinished save by generation.
//
// Main thread only.
class PrefStore {
 public:
  enum class OpenResult {
    Fresh,       // no file yet: an empty store
    Loaded,      // the file was read as it is
    Recovered,   // the file was damaged or missing; a backup or unfinished save was loaded
    Lost,        // every copy was damaged: an empty store (the copies are kept on disk)
    Unreadable,  // a copy could not be read (a disk or permission error): an empty
                 // store, nothing on disk touched, and Flush refuses to save over it
    Newer,       // a copy was written by a newer build of the game: an empty store,
                 // every copy left as it is, and Flush refuses (ReadError says which)
  };

  // A copy of the store kept somewhere the file system does not reach; the
  // text is the file's, byte for byte.
  class Mirror {
   public:
    virtual ~Mirror() = default;
    // How log lines name it ("the browser's localStorage copy").
    virtual const char* Name() const = 0;
    // The text it holds, or nullopt when it holds none; a mirror that cannot
    // be read sets `error` and counts as holding none.
    virtual std::optional<std::string> Read(std::string& error) = 0;
    // Replaces the text in one go; false with `error` when the storage refused.
    virtual bool Write(const std::string& text, std::string& error) = 0;
  };

  // An in-memory store with no file.
  PrefStore() = default;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // The store the game reads and writes; in memory until Open is called.
  static PrefStore& Current();

  // Replaces the contents with what `file` holds and makes Flush write there.
  // A missing file is an empty store and no error. Damaged copies are moved
  // aside under "<name>.damaged-<unix seconds>" (never over an earlier one)
  // and logged as errors. When the state came from anywhere but the file
  // itself, it is flushed back into place at once.
  OpenResult Open(const std::filesystem::path& file);
  // Loads what Open would load, logging what it would do ("would load the
  // backup"), but creates, moves and writes nothing; Flush then refuses.
  OpenResult OpenReadOnly(const std::filesystem::path& file);
  // Drops every key and detaches from any file (tests, tools).
  void OpenInMemory();
  // The file Flush writes; empty while in memory.
  const std::filesystem::path& File() const { return file_; }

  // The stored value, or `defaultValue` when the key is missing or holds
  // another kind (callers that care ask KindOf first).
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // The stored string without a copy; nullptr when missing or another kind.
  // Valid until the key is next written or deleted.
  const std::string* FindString(std::string_view key) const;

  // A key changes kind when written with another one.
  void SetInt(std::string_view key, int value);
  // NaN and infinities have no JSON form: they are refused with an error
  // line and the key keeps its value.
  void SetFloat(std::string_view key, float value);
  // Invalid UTF-8 (in the text or a new key) is replaced by U+FFFD with an
  // error line, so that what is in memory is exactly what the file holds.
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  std::optional<PrefKind> KindOf(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  std::size_t Size() const { return entries_.size(); }
  // Every key, sorted by byte value.
  std::vector<std::string> Keys() const;
  // One line per key, sorted: key TAB kind TAB value. Floats read back
  // exactly; tab, line feed, carriage return and backslash in keys and
  // strings are written \t \n \r \\ so that a line stays a line.
  std::string DumpSorted() const;

  // Writes the whole store to its file atomically (see above). Returns false
  // after logging the reason when the file could not be written; the previous
  // file is then untouched, and the next Flush tries again with everything in
  // memory. In memory: nothing to write, true.
  [[nodiscard]] bool Flush();
  // Writes what the store holds now, in its own file format, to `file`
  // (through "<file>.tmp", synced and renamed into place), leaving the
  // store's own file, backup and mirror as they are. Opened as a store, the
  // copy loads. False with `error` when it could not be written.
  [[nodiscard]] bool SaveCopyAs(const std::filesystem::path& file, std::string& error) const;
  // Whether a value was written, changed kind or was deleted since the store
  // was opened or last flushed in full; rewriting a value a key already holds
  // changes nothing. The autosave skips a store that answers false.
  bool ChangedSinceFlush() const { return changed_; }
  // The mirror Open reads and Flush writes from now on; nullptr: none. It must
  // stay alive while set.
  void SetMirror(Mirror* mirror) { mirror_ = mirror; }
  // Called by each Flush once the new file is in place: where the file
  // system itself needs telling (the browser's, which keeps files in
  // IndexedDB only once asked to). Empty: nothing is called.
  void SetAfterFlush(std::function<void()> hook) { afterFlush_ = std::move(hook); }
  // Every later Flush refuses with `why` (logged) until the store is opened
  // again: the program found it must not save, whatever asks for a save.
  void RefuseSaves(std::string why) { refused_ = std::move(why); }
  // Why Open found the store unreadable or newer than this build; empty otherwise.
  const std::string& ReadError() const { return unreadable_; }
  // Why the last Flush failed; empty when it succeeded (or none ran).
  const std::string& LastFlushError() const { return lastFlushError_; }

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;

  std::string Serialize(std::uint64_t generation) const;
  OpenResult Load(const std::filesystem::path& file, bool readOnly);

  Map entries_;
  std::filesystem::path file_;
  // Counts flushes across runs, so that Open can tell which of several
  // complete copies is the newest.
  std::uint64_t generation_ = 0;
  std::function<void()> afterFlush_;
  Mirror* mirror_ = nullptr;
  bool readOnly_ = false;
  bool changed_ = false;
  std::string unreadable_;  // set by Open when a copy could not be read
  std::string refused_;     // set by RefuseSaves
  std::string lastFlushError_;
};

}  // namespace reaper
