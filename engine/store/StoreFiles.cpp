/*
 * Passes file calls straight to the operating system, results and errno included, and decides
 * which object the callers reach.
 */
#include "engine/store/StoreFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace reaper {
namespace {
StoreFiles* g_injected = nullptr;
}  // namespace

int StoreFiles::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t StoreFiles::Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t StoreFiles::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int StoreFiles::Sync(int fd) { return ::fsync(fd); }
int StoreFiles::Close(int fd) { return ::close(fd); }
int StoreFiles::Link(const char* from, const char* to) { return ::link(from, to); }
int StoreFiles::Rename(const char* from, const char* to) { return std::rename(from, to); }
int StoreFiles::Unlink(const char* path) { return ::unlink(path); }

StoreFiles& StoreFiles::Current() {
  static StoreFiles real;
  // Chosen on each call, so an injection applies from the next call to Current.
  return g_injected ? *g_injected : real;
}

// Only the pointer is kept: the injected object must stay alive until another is set.
void StoreFiles::Inject(StoreFiles* files) { g_injected = files; }

}  // namespace reaper
