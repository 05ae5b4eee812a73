// A disk that fills up or fails under the store, at every step of a flush and
// on the reads at start: whatever fails, the folder keeps the last complete
// state, a failure is never reported as success, and the next save point
// saves everything once the disk is well again.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/PrefStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/store/FaultyFiles.h"

namespace reaper {
namespace {

namespace fs = std::filesystem;
using test::FaultyFiles;
using test::LogCapture;
using test::TempDir;
using Step = FaultyFiles::Step;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Suffixed(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// State n: one value of each kind derived from n, and a text long enough
// that a write cut in half really cuts the file.
void Fill(PrefStore& store, int n) {
  store.SetInt("n", n);
  store.SetFloat("t", static_cast<float>(n) + 0.5f);
  store.SetString("Gold", std::string(300, static_cast<char>('a' + n)));
}

// The state a copy on disk loads as (read on a copy of the file, so that the
// probe moves nothing of the folder under test); -1 when it does not load.
// Two save points of states 1 and 2, so the file and its backup both exist.
void SaveTwice(PrefStore& store) {
  for (int n = 1; n <= 2; ++n) {
    Fill(store, n);
    ASSERT_TRUE(store.Flush());
  }
}

int StateOnDisk(const fs::path& file) {
  if (!fs::exists(file)) return -1;
  TempDir probe;
  fs::copy_file(file, probe / "prefs.json");
  PrefStore store;
  if (store.Open(probe / "prefs.json") != PrefStore::OpenResult::Loaded) return -1;
  const int n = store.GetInt("n", -1);
  EXPECT_EQ(store.GetFloat("t"), static_cast<float>(n) + 0.5f);
  EXPECT_EQ(store.GetString("Gold"), std::string(300, static_cast<char>('a' + n)));
  return n;
}

struct FlushFault {
  const char* name;
  Step step;
  int nth;           // which call of that step fails
  bool shortWrite;   // half a write first; `error` then fails the call after it (0: it goes through)
  bool saved;        // what Flush must report
  int file, backup;  // states on disk afterwards (-1: no copy)
};

// States 1 and 2 are flushed (backup 1, file 2), state 3 is in memory.
const FlushFault kFlushFaults[] = {
    {"creating the new file", Step::Create, 1, false, false, 2, 1},
    {"writing it", Step::Write, 1, false, false, 2, 1},
    {"a short write, then the disk is full", Step::Write, 1, true, false, 2, 1},
    {"syncing it", Step::Sync, 1, false, false, 2, 1},
    // Without links the file is renamed to the backup; the save goes on.
    {"linking the backup", Step::Link, 1, false, true, 3, 2},
    {"renaming the new file into place", Step::Rename, 1, false, false, 2, 1},
    // The new file is in place; the older backup stays.
    {"renaming the backup into place", Step::Rename, 2, false, true, 3, 1},
    // In place but perhaps not durable: not reported as saved.
    {"opening the folder to sync it", Step::OpenFolder, 1, false, false, 3, 2},
    {"syncing the folder", Step::SyncFolder, 1, false, false, 3, 2},
};

TEST(PrefStoreFault, EveryStepOfAFlushFailsSafelyAndTheNextSavePointSaves) {
  for (const FlushFault& f : kFlushFaults) {
    for (const int error : {ENOSPC, EIO}) {
      SCOPED_TRACE(std::string(f.name) + ", " + std::strerror(error));
      TempDir dir;
      const fs::path file = dir / "prefs.json";
      PrefStore store;
      (void)store.Open(file);
      ASSERT_NO_FATAL_FAILURE(SaveTwice(store));
      Fill(store, 3);

      FaultyFiles disk;
      disk.Arm(f.step, error, f.nth, f.shortWrite);
      LogCapture log;
      EXPECT_EQ(store.Flush(), f.saved) << log.Dump();
      EXPECT_TRUE(disk.Fired());
      EXPECT_EQ(store.LastFlushError().empty(), f.saved);
      if (!f.saved) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::strerror(error))) << log.Dump();
      }
      EXPECT_EQ(StateOnDisk(file), f.file);
      EXPECT_EQ(StateOnDisk(Suffixed(file, ".bak")), f.backup);
      // A failed step cleans up after itself at once, not only at the next save.
      EXPECT_FALSE(fs::exists(Suffixed(file, ".tmp")));
      EXPECT_FALSE(fs::exists(Suffixed(file, ".bak.tmp")));
      {
        PrefStore restart;  // what a kill right now would come back to
        TempDir copy;
        for (const char* s : {"", ".bak", ".tmp"})
          if (fs::exists(Suffixed(file, s))) fs::copy_file(Suffixed(file, s), Suffixed(copy / "prefs.json", s));
        (void)restart.Open(copy / "prefs.json");
        EXPECT_EQ(restart.GetInt("n", -1), f.file);
      }

      disk.Disarm();
      Fill(store, 4);
      EXPECT_TRUE(store.Flush());
      EXPECT_TRUE(store.LastFlushError().empty());
      EXPECT_EQ(StateOnDisk(file), 4);
      EXPECT_EQ(StateOnDisk(Suffixed(file, ".bak")), f.file);
      EXPECT_FALSE(fs::exists(Suffixed(file, ".tmp")));
      EXPECT_FALSE(fs::exists(Suffixed(file, ".bak.tmp")));
    }
  }
}

// The backup's second name left by a run killed halfway through a flush is
// a complete store, perhaps newer than the file: it is never loaded, and the
// next start or save removes it.
TEST(PrefStoreFault, AStrayBackupNameFromAnEarlierRunIsNeverLoadedAndIsRemoved) {
  TempDir newer;
  {
    PrefStore other;
    (void)other.Open(newer / "prefs.json");
    Fill(other, 7);
    ASSERT_TRUE(other.Flush());
  }
  struct Case {
    const char* name;
    bool withFile;  // the file and its backup (states 2 and 1) are there
    int loads;      // the state the start loads (-1: a fresh store)
  };
  for (const Case c : {Case{"beside the file and its backup", true, 2}, Case{"alone", false, -1}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    const fs::path stray = Suffixed(file, ".bak.tmp");
    if (c.withFile) {
      PrefStore first;
      (void)first.Open(file);
      ASSERT_NO_FATAL_FAILURE(SaveTwice(first));
    }
    fs::copy_file(newer / "prefs.json", stray);
    PrefStore store;
    (void)store.Open(file);
    EXPECT_EQ(store.GetInt("n", -1), c.loads);
    EXPECT_FALSE(fs::exists(stray)) << "the start removes it";

    Fill(store, 3);
    ASSERT_TRUE(store.Flush());
    if (!c.withFile) continue;
    // Left again after the start (a copy restored by hand): a save that
    // links the backup's second name must not take this one for it.
    fs::copy_file(newer / "prefs.json", stray);
    Fill(store, 4);
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(stray)) << "the save removes it";
    EXPECT_EQ(StateOnDisk(file), 4);
    EXPECT_EQ(StateOnDisk(Suffixed(file, ".bak")), 3) << "the backup is the previous file";
  }
}

TEST(PrefStoreFault, AShortWriteIsCompletedByTheNextCall) {
  TempDir dir;
  PrefStore store;
  (void)store.Open(dir / "prefs.json");
  Fill(store, 1);
  FaultyFiles disk;
  disk.Arm(Step::Write, 0, 1, true);
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(disk.Fired());
  EXPECT_EQ(StateOnDisk(dir / "prefs.json"), 1);
}

// An unchangeable file refuses the link, the rename to the backup and the
// rename of the new file: the backup must not be given up on the way.
TEST(PrefStoreFault, AFileThatCannotBeReplacedKeepsItsBackup) {
  struct Disk : FaultyFiles {
    int Link(const char*, const char*) override { return errno = EPERM, -1; }
    int Rename(const char*, const char*) override { return errno = EPERM, -1; }
  };
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  PrefStore store;
  (void)store.Open(file);
  for (int n = 1; n <= 3; ++n) {
    Fill(store, n);
    if (n < 3) {
      ASSERT_TRUE(store.Flush());
    }
  }
  const std::string before = ReadAll(file), backupBefore = ReadAll(Suffixed(file, ".bak"));
  {
    Disk disk;
    EXPECT_FALSE(store.Flush());
  }
  EXPECT_EQ(ReadAll(file), before);
  EXPECT_EQ(ReadAll(Suffixed(file, ".bak")), backupBefore);
  EXPECT_FALSE(fs::exists(Suffixed(file, ".tmp")));
}

// A copy that the disk refuses to read may be the newest one: loading an
// older copy and saving over it would lose it.
TEST(PrefStoreFault, ACopyThatCannotBeReadIsNeitherReplacedNorMoved) {
  for (const char* copyName : {"", ".tmp"}) {
    for (const int error : {EIO, EACCES}) {
      SCOPED_TRACE(std::string("prefs.json") + copyName + ", " + std::strerror(error));
      TempDir dir;
      const fs::path file = dir / "prefs.json";
      {
        PrefStore store;
        (void)store.Open(file);
        ASSERT_NO_FATAL_FAILURE(SaveTwice(store));
      }
      // An unfinished save left by a flush that was cut short.
      if (*copyName) fs::copy_file(file, Suffixed(file, copyName));
      const std::string before = ReadAll(file), backupBefore = ReadAll(Suffixed(file, ".bak"));
      PrefStore store;
      {
        FaultyFiles disk;
        disk.Arm(Step::OpenToRead, error, *copyName ? 3 : 1);  // reads go file, backup, unfinished
        LogCapture log;
        EXPECT_EQ(store.Open(file), PrefStore::OpenResult::Unreadable);
        EXPECT_NE(store.ReadError().find(std::strerror(error)), std::string::npos) << store.ReadError();
        EXPECT_EQ(store.Size(), 0u);
      }
      Fill(store, 3);
      EXPECT_FALSE(store.Flush());
      EXPECT_EQ(ReadAll(file), before);
      EXPECT_EQ(ReadAll(Suffixed(file, ".bak")), backupBefore);
      std::vector<fs::path> names;
      for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename());
      EXPECT_EQ(names.size(), *copyName ? 3u : 2u);

      EXPECT_EQ(store.Open(file), PrefStore::OpenResult::Loaded);  // the disk is well again
      EXPECT_EQ(store.GetInt("n"), 2);
      Fill(store, 3);
      EXPECT_TRUE(store.Flush());
      EXPECT_EQ(StateOnDisk(file), 3);
    }
  }
}

// A backup beside a complete file is never newer than it.
TEST(PrefStoreFault, ABackupThatCannotBeReadBesideAGoodFileIsReplacedByTheNextSave) {
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  {
    PrefStore store;
    (void)store.Open(file);
    ASSERT_NO_FATAL_FAILURE(SaveTwice(store));
  }
  PrefStore store;
  {
    FaultyFiles disk;
    disk.Arm(Step::OpenToRead, EIO, 2);
    LogCapture log;
    EXPECT_EQ(store.Open(file), PrefStore::OpenResult::Loaded);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json.bak cannot be opened")) << log.Dump();
  }
  EXPECT_EQ(store.GetInt("n"), 2);
  Fill(store, 3);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(StateOnDisk(file), 3);
  EXPECT_EQ(StateOnDisk(Suffixed(file, ".bak")), 2);
}

}  // namespace
}  // namespace reaper
