// The store's mirror (in the browser, its copy in localStorage, written before
// a closing page is gone) against the folder's copies (IndexedDB's, which a
// closing page may never finish writing), and copies from a newer build.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/PrefStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A mirror in memory whose reads and writes can be made to fail.
class FakeMirror final : public PrefStore::Mirror {
 public:
  const char* Name() const override { return "the test's mirror"; }
  std::optional<std::string> Read(std::string& error) override {
    if (readError) {
      error = "SecurityError: access denied";
      return std::nullopt;
    }
    return text;
  }
  bool Write(const std::string& newText, std::string& error) override {
    ++writes;
    if (writeError) {
      error = "QuotaExceededError: the quota has been exceeded";
      return false;
    }
    text = newText;
    return true;
  }
  std::optional<std::string> text;
  bool readError = false;
  bool writeError = false;
  int writes = 0;
};

std::string Edited(const std::string& text, const std::function<void(nlohmann::json&)>& change) {
  nlohmann::json j = nlohmann::json::parse(text);
  change(j);
  return j.dump();
}

// Every file in the folder with its bytes: what "touched nothing" compares.
std::map<std::string, std::string> Folder(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) out[entry.path().filename().string()] = ReadAll(entry.path());
  return out;
}

class PrefStoreMirror : public ::testing::Test {
 protected:
  fs::path Main() const { return dir_ / "prefs.json"; }
  fs::path Backup() const { return dir_ / "prefs.json.bak"; }

  // Saves states 1..n through a store with the mirror, as the game does at
  // each save point; returns what the file held after each.
  std::map<int, std::string> Save(int n) {
    PrefStore store;
    store.SetMirror(&mirror_);
    (void)store.Open(Main());
    std::map<int, std::string> files;
    for (int i = 1; i <= n; ++i) {
      store.SetInt("n", i);
      store.SetString("Gold", std::to_string(i * 100));
      EXPECT_TRUE(store.Flush());
      files[i] = ReadAll(Main());
    }
    return files;
  }
  static int StateOf(const PrefStore& store) {
    const int n = store.GetInt("n", -1);
    EXPECT_EQ(store.GetString("Gold"), n < 0 ? "" : std::to_string(n * 100));
    return n;
  }

  TempDir dir_;
  FakeMirror mirror_;
};

TEST_F(PrefStoreMirror, EveryFlushWritesTheFileToTheMirror) {
  const auto files = Save(2);
  EXPECT_EQ(mirror_.writes, 2);
  ASSERT_TRUE(mirror_.text);
  EXPECT_EQ(*mirror_.text, files.at(2));
}

// The page closed before the folder's write landed: the folder holds an older
// state (or none), the mirror the newest; the newest copy by generation wins,
// whichever holds it, and the state is written back to the other.
TEST_F(PrefStoreMirror, TheNewestCompleteCopyLoadsWhereverItIs) {
  struct Case {
    const char* name;
    std::function<void(PrefStore::Mirror&)> before;  // done to the folder and mirror after saving 1, 2, 3
    int loads;
    PrefStore::OpenResult result;
    const char* logged;  // a warning or error naming where the state came from
  };
  std::map<int, std::string> files;
  const std::vector<Case> cases = {
      {"the folder's write was lost: it holds state 2, the mirror 3",
       [&](PrefStore::Mirror&) {
         WriteAll(Main(), files.at(2));
         WriteAll(Backup(), files.at(1));
       },
       3, PrefStore::OpenResult::Recovered, "loaded the test's mirror, which is newer than"},
      {"the folder was never written", [&](PrefStore::Mirror&) { fs::remove_all(dir_.Path()); }, 3,
       PrefStore::OpenResult::Recovered, "is missing; loaded the test's mirror"},
      {"the mirror is older than the folder (its write failed)",
       [&](PrefStore::Mirror&) { mirror_.text = files.at(1); }, 3, PrefStore::OpenResult::Loaded, nullptr},
      {"the mirror is cut short", [&](PrefStore::Mirror&) { mirror_.text = mirror_.text->substr(0, 40); }, 3,
       PrefStore::OpenResult::Loaded, "the test's mirror is damaged (not valid JSON"},
      {"the mirror's value was edited",
       [&](PrefStore::Mirror&) {
         mirror_.text = Edited(*mirror_.text, [](nlohmann::json& j) { j["entries"]["n"]["i"] = 9; });
       },
       3, PrefStore::OpenResult::Loaded, "the test's mirror is damaged (checksum mismatch"},
      {"the file and its backup are damaged",
       [&](PrefStore::Mirror&) {
         WriteAll(Main(), files.at(3).substr(0, 30));
         WriteAll(Backup(), "");
       },
       3, PrefStore::OpenResult::Recovered, "loaded the test's mirror"},
      {"the mirror cannot be read", [&](PrefStore::Mirror&) { mirror_.readError = true; }, 3,
       PrefStore::OpenResult::Loaded, "the test's mirror cannot be read (SecurityError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.Path());
    fs::create_directories(dir_.Path());
    mirror_ = FakeMirror();
    files = Save(3);
    c.before(mirror_);

    LogCapture log;
    PrefStore store;
    store.SetMirror(&mirror_);
    EXPECT_EQ(store.Open(Main()), c.result);
    EXPECT_EQ(StateOf(store), c.loads);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged) || log.Contains(LogLevel::Error, c.logged)) << log.Dump();
    }
    // The next save writes both copies whole again; they agree and load.
    mirror_.readError = false;
    store.SetInt("n", 4);
    store.SetString("Gold", "400");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(*mirror_.text, ReadAll(Main()));
    PrefStore next;
    next.SetMirror(&mirror_);
    EXPECT_EQ(next.Open(Main()), PrefStore::OpenResult::Loaded);
    EXPECT_EQ(StateOf(next), 4);
  }
}

TEST_F(PrefStoreMirror, OnlyWhenNoCopyCanBeReadTheGameStartsAfresh) {
  Save(2);
  WriteAll(Main(), "{");
  WriteAll(Backup(), "");
  mirror_.text = "[]";
  LogCapture log;
  PrefStore store;
  store.SetMirror(&mirror_);
  EXPECT_EQ(store.Open(Main()), PrefStore::OpenResult::Lost);
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "the test's mirror is damaged (not a preference file of this game); "
                           "starting with an empty store"))
      << log.Dump();
}

// A refused mirror write (a full or private browser storage) is a failed
// save the game plays on from: the file is in place, the caller is told, and
// the next save tries the mirror again.
TEST_F(PrefStoreMirror, ARefusedMirrorWriteFailsTheSaveAndTheNextOneTriesAgain) {
  PrefStore store;
  store.SetMirror(&mirror_);
  (void)store.Open(Main());
  store.SetInt("n", 1);
  mirror_.writeError = true;
  LogCapture log;
  EXPECT_FALSE(store.Flush());
  EXPECT_NE(store.LastFlushError().find("the test's mirror could not be written: QuotaExceededError"),
            std::string::npos)
      << store.LastFlushError();
  EXPECT_TRUE(store.ChangedSinceFlush());
  EXPECT_FALSE(mirror_.text);
  EXPECT_NE(ReadAll(Main()).find("\"n\""), std::string::npos);

  mirror_.writeError = false;
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(store.LastFlushError().empty());
  ASSERT_TRUE(mirror_.text);
  EXPECT_EQ(*mirror_.text, ReadAll(Main()));
}

// A build older than the store refuses it whole, wherever the newer copy is:
// nothing loaded, nothing moved, written or deleted (not even a leftover
// unfinished save), and every later save refused.
TEST_F(PrefStoreMirror, ACopyFromANewerBuildIsRefusedAndLeftAsItIs) {
  const auto newer = [](const std::string& text) { return Edited(text, [](nlohmann::json& j) { j["version"] = 2; }); };
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* named;
  };
  const std::vector<Case> cases = {
      {"the file", [&] { WriteAll(Main(), newer(ReadAll(Main()))); }, "prefs.json was written by a newer version"},
      {"the backup", [&] { WriteAll(Backup(), newer(ReadAll(Backup()))); }, "prefs.json.bak was written by a newer"},
      {"the mirror", [&] { mirror_.text = newer(*mirror_.text); }, "the test's mirror was written by a newer version"},
      {"the file, beside an unfinished save",
       [&] {
         WriteAll(Main(), newer(ReadAll(Main())));
         WriteAll(dir_ / "prefs.json.tmp", "{\"cut");
       },
       "prefs.json was written by a newer version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.Path());
    fs::create_directories(dir_.Path());
    mirror_ = FakeMirror();
    Save(2);
    c.make();
    const auto folder = Folder(dir_.Path());
    const auto mirrored = mirror_.text;
    const int writes = mirror_.writes;

    LogCapture log;
    PrefStore store;
    store.SetMirror(&mirror_);
    EXPECT_EQ(store.Open(Main()), PrefStore::OpenResult::Newer);
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_NE(store.ReadError().find("version 2, this build reads up to version 1"), std::string::npos)
        << store.ReadError();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.named)) << log.Dump();
    store.SetInt("n", 7);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(Folder(dir_.Path()), folder);
    EXPECT_EQ(mirror_.text, mirrored);
    EXPECT_EQ(mirror_.writes, writes);
  }
}

}  // namespace
}  // namespace reaper
