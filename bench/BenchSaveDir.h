#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace reaper {

// A save folder of a benchmark's own under the system's temporary folder,
// emptied when made and removed when it goes away (also on an early return).
// Declare it before the game that saves into it, so the game quits first.
class BenchSaveDir {
 public:
  explicit BenchSaveDir(const char* what)
      : path_(std::filesystem::temp_directory_path() /
              ("reaper-bench-" + std::string(what) + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BenchSaveDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchSaveDir(const BenchSaveDir&) = delete;
  BenchSaveDir& operator=(const BenchSaveDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace reaper
