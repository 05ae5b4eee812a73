// The store loader on any file: whatever loads must save and load again as
// the same store.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/store/PrefStore.h"
#include "engine/store/StoreFiles.h"

namespace {

namespace fs = std::filesystem;

// Syncing to disk costs milliseconds a run and proves nothing here.
struct NoSync : reaper::StoreFiles {
  int Sync(int) override { return 0; }
};

const fs::path& Folder() {
  static const fs::path dir = reaper::fuzz::ScratchFolder("store");
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reaper::fuzz::QuietLog();
  static NoSync noSync;
  reaper::StoreFiles::Inject(&noSync);
  const fs::path dir = Folder();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  const fs::path file = dir / "prefs.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  reaper::PrefStore peek;
  const auto peeked = peek.OpenReadOnly(file);
  reaper::PrefStore store;
  const auto opened = store.Open(file);
  if (peeked != opened || peek.DumpSorted() != store.DumpSorted()) std::abort();  // a dump shows what a start loads
  if (opened != reaper::PrefStore::OpenResult::Loaded) return 0;
  if (!store.Flush()) std::abort();
  reaper::PrefStore again;
  if (again.Open(file) != reaper::PrefStore::OpenResult::Loaded || again.DumpSorted() != store.DumpSorted())
    std::abort();
  return 0;
}
