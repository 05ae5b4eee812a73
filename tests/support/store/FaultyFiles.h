#pragma once

#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <set>

#include "engine/store/StoreFiles.h"

namespace reaper::test {

// Stands in for the disk under the preference store while it is alive and
// fails one chosen call the way a full or failing disk does; every other call
// goes to the real file system.
class FaultyFiles : public StoreFiles {
 public:
  enum class Step { OpenToRead, Create, Write, Sync, Link, Rename, OpenFolder, SyncFolder };

  FaultyFiles() { StoreFiles::Inject(this); }
  ~FaultyFiles() override { StoreFiles::Inject(nullptr); }
  FaultyFiles(const FaultyFiles&) = delete;
  FaultyFiles& operator=(const FaultyFiles&) = delete;

  // The `nth` call (from 1) of `step` from now on fails with `error`. With
  // `shortWrite` a Write first takes half of what it is given and the call
  // after it fails (error 0: the rest then goes through, as a disk that only
  // took part of a write at once).
  void Arm(Step step, int error, int nth = 1, bool shortWrite = false) {
    step_ = step;
    error_ = error;
    left_ = nth;
    shortWrite_ = shortWrite;
    always_ = false;
    fired_ = false;
    armed_ = true;
  }
  // Every call of `step` fails with `error` until Disarm (a disk that stays full).
  void ArmAlways(Step step, int error) {
    Arm(step, error);
    always_ = true;
  }
  void Disarm() { armed_ = always_ = false; }
  // Whether the armed fault was reached.
  bool Fired() const { return fired_; }

  int Open(const char* path, int flags, mode_t mode) override {
    const bool folder = (flags & O_DIRECTORY) != 0;
    const Step step = folder ? Step::OpenFolder : (flags & O_CREAT) ? Step::Create : Step::OpenToRead;
    if (Hit(step)) return -1;
    const int fd = StoreFiles::Open(path, flags, mode);
    if (fd >= 0 && folder) folders_.insert(fd);
    return fd;
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (pendingAfterShort_) {
      pendingAfterShort_ = false;
      if (shortError_ != 0) {
        errno = shortError_;
        return -1;
      }
    } else if (armed_ && step_ == Step::Write && shortWrite_ && size > 1 && --left_ == 0) {
      armed_ = false;
      fired_ = true;
      pendingAfterShort_ = true;
      shortError_ = error_;
      return StoreFiles::Write(fd, data, size / 2);
    } else if (!shortWrite_ && Hit(Step::Write)) {
      return -1;
    }
    return StoreFiles::Write(fd, data, size);
  }
  int Sync(int fd) override {
    if (Hit(folders_.count(fd) ? Step::SyncFolder : Step::Sync)) return -1;
    return StoreFiles::Sync(fd);
  }
  int Close(int fd) override {
    folders_.erase(fd);
    return StoreFiles::Close(fd);
  }
  int Link(const char* from, const char* to) override { return Hit(Step::Link) ? -1 : StoreFiles::Link(from, to); }
  int Rename(const char* from, const char* to) override {
    return Hit(Step::Rename) ? -1 : StoreFiles::Rename(from, to);
  }

 private:
  bool Hit(Step step) {
    if (!armed_ || step != step_ || (!always_ && --left_ > 0)) return false;
    armed_ = always_;
    fired_ = true;
    errno = error_;
    return true;
  }

  Step step_ = Step::Write;
  int error_ = EIO;
  int left_ = 0;
  bool shortWrite_ = false;
  bool armed_ = false;
  bool always_ = false;
  bool fired_ = false;
  bool pendingAfterShort_ = false;
  int shortError_ = 0;
  std::set<int> folders_;
};

}  // namespace reaper::test
