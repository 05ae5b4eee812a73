#pragma once

#include <filesystem>
#include <string>

namespace reaper {

// Keeps every other game out of a save folder for as long as this process
// runs: an advisory flock on "<folder>/reaper-row.lock", which holds the
// process id of the holder as decimal text. Two games on one folder would
// each save their own progress over the other's, so a game, a prepared
// store and a replay take the lock before they read the store and keep it
// until after their last write; tools that only read (a dump) take none.
// The kernel drops the lock with the process, however it ends, so a killed
// game leaves no stale lock; the file itself stays (removing it could let a
// waiting game lock a name that no longer exists). The descriptor is closed
// on exec, so a restart that replaces the process locks the folder afresh.
// In the browser there is no second process: the lock always succeeds.
class SaveFolderLock {
 public:
  static constexpr const char* kFileName = "reaper-row.lock";

  enum class Result {
    Locked,      // this process holds the folder
    InUse,       // another process does; the message names it
    Unlockable,  // the lock file could not be made or locked (a read-only
                 // folder, a file system without locks): the game may play on,
                 // as saving there fails on its own and says so
  };

  SaveFolderLock() = default;
  ~SaveFolderLock() { Release(); }
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  // Tries once, without waiting. `message` says what went wrong, for a
  // refusal ("the save folder D is in use by another game (process 123)") or
  // a warning (Unlockable, or Locked without the id written); empty otherwise.
  Result Acquire(const std::filesystem::path& folder, std::string& message);
  // Lets the folder go (before a restart execs); again or unheld: nothing.
  void Release();
  bool Held() const { return held_; }

 private:
  [[maybe_unused]] int fd_ = -1;  // unused in the browser build
  bool held_ = false;
};

}  // namespace reaper
