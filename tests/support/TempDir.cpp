/*
 * Creates a uniquely named folder and deletes it, ignoring failed removal.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace reaper::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "reaper-test-XXXXXX").string();
  // mkdtemp replaces the Xs in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace reaper::test
