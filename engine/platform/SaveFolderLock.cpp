#include "engine/platform/SaveFolderLock.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#endif

namespace reaper {

#ifdef __EMSCRIPTEN__

// The page runs one game; two tabs on one store are the browser's matter.
SaveFolderLock::Result SaveFolderLock::Acquire(const std::filesystem::path&, std::string&) {
  held_ = true;
  return Result::Locked;
}

void SaveFolderLock::Release() { held_ = false; }

#else

namespace {

constexpr const char* kUnprotected = "; playing on without protection from a second game on this folder";

// The holder's process id as written in the lock file; empty when the file
// holds none yet (the holder locks first and writes its id right after).
std::string ReadHolder(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string id(text, static_cast<std::size_t>(n));
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  for (const char c : id)
    if (c < '0' || c > '9') return {};
  return id;
}

}  // namespace

SaveFolderLock::Result SaveFolderLock::Acquire(const std::filesystem::path& folder, std::string& message) {
  Release();
  const std::filesystem::path file = folder / kFileName;
  // No O_TRUNC: the file may hold the id of a holder that is still running.
  fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    message = "cannot open the lock file " + file.string() + ": " + std::strerror(errno) + kUnprotected;
    return Result::Unlockable;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err != EWOULDBLOCK) {
      message = "cannot lock " + file.string() + ": " + std::strerror(err) + kUnprotected;
      close(fd_);
      fd_ = -1;
      return Result::Unlockable;
    }
    // A holder that has just locked may not have written its id yet.
    std::string holder = ReadHolder(fd_);
    for (int i = 0; holder.empty() && i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      holder = ReadHolder(fd_);
    }
    close(fd_);
    fd_ = -1;
    message = "the save folder " + folder.string() + " is in use by another game (process " +
              (holder.empty() ? std::string("unknown") : holder) + ")";
    return Result::InUse;
  }
  held_ = true;
  const std::string id = std::to_string(getpid()) + "\n";
  // The id is for the message of a game refused; the lock works without it.
  if (ftruncate(fd_, 0) != 0 || pwrite(fd_, id.data(), id.size(), 0) != static_cast<ssize_t>(id.size()))
    message = "could not write the process id into " + file.string() + ": " + std::strerror(errno);
  return Result::Locked;
}

void SaveFolderLock::Release() {
  held_ = false;
  if (fd_ < 0) return;
  close(fd_);  // closing the only descriptor of the open file drops the flock
  fd_ = -1;
}

#endif

}  // namespace reaper
