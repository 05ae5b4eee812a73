#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/WallClock.h"
#include "engine/store/PrefStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

constexpr std::int64_t kNow = 1766400000;  // unix seconds the damaged copies are stamped with

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

fs::path Suffixed(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// A save folder with a wall clock the damaged names can be predicted from.
class PrefStoreRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.SetSeconds(static_cast<double>(kNow));
    WallClock::Inject(&clock_);
  }
  void TearDown() override { WallClock::Inject(nullptr); }

  fs::path Main() const { return dir_ / "prefs.json"; }
  fs::path Backup() const { return Suffixed(Main(), ".bak"); }
  fs::path Unfinished() const { return Suffixed(Main(), ".tmp"); }
  fs::path Aside(const fs::path& p, const std::string& extra = "") const {
    return Suffixed(p, ".damaged-" + std::to_string(kNow) + extra);
  }

  // Flushes state n (a few keys of each kind derived from n) into the folder.
  static void Fill(PrefStore& store, int n) {
    store.SetInt("n", n);
    store.SetString("Gold", std::to_string(n * 100));
    store.SetFloat("House_1_0_UNLOCK_LEFT", static_cast<float>(n) + 0.25f);
  }
  static int StateOf(const PrefStore& store) {
    const int n = store.GetInt("n", -1);
    EXPECT_EQ(store.GetString("Gold"), std::to_string(n * 100));
    EXPECT_EQ(store.GetFloat("House_1_0_UNLOCK_LEFT"), static_cast<float>(n) + 0.25f);
    EXPECT_EQ(store.Size(), 3u);
    return n;
  }
  // The file contents of states 1, 2, 3 written by one store in turn, so that
  // later states carry later generations, as they do on a device.
  std::map<int, std::string> Lineage() {
    TempDir scratch;
    PrefStore store;
    (void)store.Open(scratch / "prefs.json");
    std::map<int, std::string> states;
    for (int n = 1; n <= 3; ++n) {
      Fill(store, n);
      EXPECT_TRUE(store.Flush());
      states[n] = ReadAll(scratch / "prefs.json");
    }
    return states;
  }
  // The normal state after two saves: state 2 in the file, state 1 as backup.
  void SaveTwice() {
    PrefStore store;
    (void)store.Open(Main());
    Fill(store, 1);
    ASSERT_TRUE(store.Flush());
    Fill(store, 2);
    ASSERT_TRUE(store.Flush());
  }

  ManualWallClock clock_;
  TempDir dir_;
};

// `value` inside `depth` arrays: a file nested this deep overflowed the stack
// of every start (and of a dump) when the store printed or walked it.
std::string Nested(int depth, const std::string& value) {
  return std::string(static_cast<std::size_t>(depth), '[') + value + std::string(static_cast<std::size_t>(depth), ']');
}
constexpr int kDeep = 50000;

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> apply;
};

// Every way a file can come back broken; each must be moved aside (its bytes
// kept for a post-mortem) and the backup loaded instead.
std::vector<Damage> Damages() {
  const auto edit = [](std::function<void(nlohmann::json&)> change) {
    return [change](const fs::path& p) {
      nlohmann::json j = nlohmann::json::parse(ReadAll(p));
      change(j);
      WriteAll(p, j.dump());
    };
  };
  return {
      {"empty", [](const fs::path& p) { WriteAll(p, ""); }},
      {"truncated",
       [](const fs::path& p) {
         const std::string text = ReadAll(p);
         WriteAll(p, text.substr(0, text.size() / 2));
       }},
      {"garbage",
       [](const fs::path& p) {
         WriteAll(p, std::string("\x7f"
                                 "ELF\x00\xff\xfe garbage",
                                 16));
       }},
      {"other JSON", [](const fs::path& p) { WriteAll(p, R"({"volume":0.8,"entries":[1,2]})"); }},
      {"JSON array", [](const fs::path& p) { WriteAll(p, "[1,2,3]"); }},
      {"value edited", edit([](nlohmann::json& j) { j["entries"]["n"]["i"] = 99; })},
      {"entry dropped", edit([](nlohmann::json& j) { j["entries"].erase("Gold"); })},
      {"entry of unknown kind", edit([](nlohmann::json& j) {
         j["entries"]["n"] = {{"x", 2}};
       })},
      // (A newer version is no damage: PrefStoreMirrorTest refuses it whole.)
      {"version -1", edit([](nlohmann::json& j) { j["version"] = -1; })},
      {"version 0", edit([](nlohmann::json& j) { j["version"] = 0; })},
      // The int 2 turned into the float with the same 32 bits: only the
      // checksum's kind byte tells them apart.
      {"kind changed, bits kept", edit([](nlohmann::json& j) {
         j["entries"]["n"] = {{"f", std::ldexp(1.0, -148)}};
       })},
      {"checksum missing", edit([](nlohmann::json& j) { j.erase("checksum"); })},
      {"version nested deep",
       [](const fs::path& p) { WriteAll(p, R"({"format":"reaper-row-prefs","version":)" + Nested(kDeep, "1") + "}"); }},
      {"a value nested deep beside the entries",
       [](const fs::path& p) {
         const std::string text = ReadAll(p);
         const std::size_t at = text.find("\"entries\"");
         WriteAll(p, text.substr(0, at) + R"("deep":)" + Nested(kDeep, R"("\"]")") + "," + text.substr(at));
       }},
      {"a folder in its place",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       }},
  };
}

TEST_F(PrefStoreRecovery, DamagedFileIsMovedAsideAndTheBackupLoaded) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    fs::remove_all(dir_.Path());
    fs::create_directories(dir_.Path());
    SaveTwice();
    damage.apply(Main());
    const bool wasFolder = fs::is_directory(Main());
    const std::string damagedBytes = wasFolder ? "" : ReadAll(Main());

    LogCapture log;
    PrefStore store;
    EXPECT_EQ(store.Open(Main()), PrefStore::OpenResult::Recovered);
    EXPECT_EQ(StateOf(store), 1);

    ASSERT_TRUE(fs::exists(Aside(Main())));
    if (!wasFolder) {
      EXPECT_EQ(ReadAll(Aside(Main())), damagedBytes);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PrefStore: the save file " + Main().string() + " is damaged"))
        << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it aside to " + Aside(Main()).string())) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "loaded the backup " + Backup().string())) << log.Dump();

    // The recovered state is written back, so the next start needs no backup.
    PrefStore next;
    EXPECT_EQ(next.Open(Main()), PrefStore::OpenResult::Loaded);
    EXPECT_EQ(StateOf(next), 1);
  }
}

TEST_F(PrefStoreRecovery, DamagedBackupTooIsMovedAsideAndTheStoreStartsEmpty) {
  SaveTwice();
  WriteAll(Main(), "{\"format\":\"reaper-row-prefs\"");
  WriteAll(Backup(), "");
  LogCapture log;
  PrefStore store;
  EXPECT_EQ(store.Open(Main()), PrefStore::OpenResult::Lost);
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_EQ(ReadAll(Aside(Main())), "{\"format\":\"reaper-row-prefs\"");
  EXPECT_TRUE(fs::exists(Aside(Backup())));
  EXPECT_FALSE(fs::exists(Backup()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the backup " + Backup().string() +
                                                " is damaged too; starting with an "
                                                "empty store"))
      << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it aside to " + Aside(Backup()).string())) << log.Dump();

  // A later save must not overwrite what was moved aside.
  store.SetInt("n", 5);
  ASSERT_TRUE(store.Flush());
  EXPECT_TRUE(fs::exists(Aside(Main())));
  EXPECT_TRUE(fs::exists(Aside(Backup())));
}

TEST_F(PrefStoreRecovery, DamagedBackupBesideAGoodFileIsMovedAside) {
  SaveTwice();
  WriteAll(Backup(), "garbage");
  LogCapture log;
  PrefStore store;
  EXPECT_EQ(store.Open(Main()), PrefStore::OpenResult::Loaded);
  EXPECT_EQ(StateOf(store), 2);
  EXPECT_EQ(ReadAll(Aside(Backup())), "garbage");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the backup " + Backup().string() + " is damaged")) << log.Dump();
}

TEST_F(PrefStoreRecovery, DamagedCopiesNeverOverwriteEarlierOnes) {
  for (int round = 0; round < 3; ++round) {
    SaveTwice();
    WriteAll(Main(), "broken " + std::to_string(round));
    PrefStore store;
    EXPECT_EQ(store.Open(Main()), PrefStore::OpenResult::Recovered);
  }
  // All three within the same second.
  EXPECT_EQ(ReadAll(Aside(Main())), "broken 0");
  EXPECT_EQ(ReadAll(Aside(Main(), "-2")), "broken 1");
  EXPECT_EQ(ReadAll(Aside(Main(), "-3")), "broken 2");
}

// Two complete copies of one generation (a backup linked to the file, or a
// copy put back by hand): the file wins, then the backup, then the unfinished save.
TEST_F(PrefStoreRecovery, OnATieOfGenerationsTheFileBeatsItsBackup) {
  std::map<int, std::string> firstSaves;  // state n as the first save of its own store
  for (int n = 1; n <= 2; ++n) {
    TempDir scratch;
    PrefStore store;
    (void)store.Open(scratch / "prefs.json");
    Fill(store, n);
    ASSERT_TRUE(store.Flush());
    firstSaves[n] = ReadAll(scratch / "prefs.json");
  }
  struct Row {
    int file, backup, unfinished;  // 0: no such copy
    int loaded;
  };
  const Row rows[] = {{1, 2, 0, 1}, {2, 1, 0, 2}, {0, 1, 2, 1}, {0, 2, 1, 2}, {2, 0, 1, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.file) + " " + std::to_string(r.backup) + " " + std::to_string(r.unfinished));
    for (const fs::path& p : {Main(), Backup(), Unfinished()}) fs::remove(p);
    if (r.file) WriteAll(Main(), firstSaves.at(r.file));
    if (r.backup) WriteAll(Backup(), firstSaves.at(r.backup));
    if (r.unfinished) WriteAll(Unfinished(), firstSaves.at(r.unfinished));
    PrefStore store;
    (void)store.Open(Main());
    EXPECT_EQ(StateOf(store), r.loaded);
  }
}

// A generation that wrapped to 0 made the backup outrank the save just
// written, until the save after it.
TEST_F(PrefStoreRecovery, AtTheHighestGenerationEverySaveStaysTheNewest) {
  fs::copy_file(fs::path(REAPER_TEST_ASSETS_DIR) / "store" / "prefs-generation-top.json", Main());
  PrefStore store;
  ASSERT_EQ(store.Open(Main()), PrefStore::OpenResult::Loaded);
  ASSERT_EQ(store.GetInt("n", -1), 0);
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    Fill(store, n);
    ASSERT_TRUE(store.Flush());
    PrefStore next;
    EXPECT_EQ(next.Open(Main()), PrefStore::OpenResult::Loaded);
    EXPECT_EQ(StateOf(next), n);
  }
}

TEST_F(PrefStoreRecovery, MissingFileIsAnEmptyStoreWithoutError) {
  LogCapture log;
  PrefStore store;
  EXPECT_EQ(store.Open(Main()), PrefStore::OpenResult::Fresh);
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_TRUE(log.Lines().empty()) << log.Dump();
  EXPECT_FALSE(fs::exists(Main())) << "opening must not create the file";
}

// What a kill can leave behind at each step of a flush (write tmp, sync,
// link the backup, rename into place), and the state Open must then pick:
// always the newest complete one.
TEST_F(PrefStoreRecovery, InterruptedFlushesLoadTheNewestCompleteState) {
  const std::map<int, std::string> states = Lineage();
  const std::string cutShort = states.at(3).substr(0, states.at(3).size() - 40);
  struct Layout {
    const char* name;
    std::optional<std::string> main, backup, unfinished;
    int expected;
    PrefStore::OpenResult result;
  };
  const Layout layouts[] = {
      {"killed while writing tmp", states.at(2), states.at(1), cutShort, 2, PrefStore::OpenResult::Loaded},
      {"killed after creating an empty tmp", states.at(2), states.at(1), "", 2, PrefStore::OpenResult::Loaded},
      {"killed after tmp was complete", states.at(2), states.at(1), states.at(3), 3, PrefStore::OpenResult::Recovered},
      {"killed after the old backup was unlinked", states.at(2), std::nullopt, states.at(3), 3,
       PrefStore::OpenResult::Recovered},
      {"killed after linking the backup", states.at(2), states.at(2), states.at(3), 3,
       PrefStore::OpenResult::Recovered},
      {"killed after renaming the file to the backup (no links)", std::nullopt, states.at(2), states.at(3), 3,
       PrefStore::OpenResult::Recovered},
      {"file deleted, backup left", std::nullopt, states.at(2), std::nullopt, 2, PrefStore::OpenResult::Recovered},
      {"an older complete tmp", states.at(3), states.at(2), states.at(1), 3, PrefStore::OpenResult::Loaded},
      {"a tmp nested deep beside a complete file", states.at(2), states.at(1),
       R"({"format":"reaper-row-prefs","version":)" + Nested(kDeep, "1") + "}", 2, PrefStore::OpenResult::Loaded},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    fs::remove_all(dir_.Path());
    fs::create_directories(dir_.Path());
    if (layout.main) WriteAll(Main(), *layout.main);
    if (layout.backup) WriteAll(Backup(), *layout.backup);
    if (layout.unfinished) WriteAll(Unfinished(), *layout.unfinished);

    LogCapture log;
    PrefStore store;
    EXPECT_EQ(store.Open(Main()), layout.result);
    EXPECT_EQ(StateOf(store), layout.expected);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "damaged")) << log.Dump();
    EXPECT_FALSE(fs::exists(Unfinished())) << "a leftover tmp is consumed or discarded";

    PrefStore next;
    EXPECT_EQ(next.Open(Main()), PrefStore::OpenResult::Loaded);
    EXPECT_EQ(StateOf(next), layout.expected);
    // The generation goes on from the newest state: the next save outranks all copies.
    Fill(next, 7);
    ASSERT_TRUE(next.Flush());
    PrefStore last;
    EXPECT_EQ(last.Open(Main()), PrefStore::OpenResult::Loaded);
    EXPECT_EQ(StateOf(last), 7);
  }
}

}  // namespace
}  // namespace reaper
