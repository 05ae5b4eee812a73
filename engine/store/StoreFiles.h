#pragma once

#include <sys/types.h>

#include <cstddef>

namespace reaper {

// Every file call the preference store makes, behind one seam, so that a
// test can make any step of a load or a flush fail the way a full disk or a
// failing drive does. Each call behaves like its POSIX namesake: -1 (or a
// short count for Write) with errno set on failure.
class StoreFiles {
 public:
  virtual ~StoreFiles() = default;

  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* buffer, std::size_t size);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Link(const char* from, const char* to);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);

  // The calls in use: the real ones unless a test injected others.
  static StoreFiles& Current();
  // nullptr restores the real calls. Main thread only, like the store.
  static void Inject(StoreFiles* files);
};

}  // namespace reaper
