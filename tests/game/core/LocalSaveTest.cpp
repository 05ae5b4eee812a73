/*
 * Pins down the format in which LocalSave keeps typed values in PrefStore, and what a reader gets
 * when a value is missing, damaged or of another kind. The store knows ints, floats and strings;
 * other types are mapped onto these, so the tests compare the raw stored text as well as the value
 * read back. PrefStore::Current() is shared state, so the fixture opens an empty in-memory store
 * before and after each test. Most tests work from tables of rows, and a LogCapture shows whether
 * a read stayed silent or logged an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/store/PrefStore.h"
#include "game/core/LocalSave.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper {
namespace {
enum class SaveTestState { Lock = 0, WaitLock = 1, Unlock = 2 };
}  // namespace

REAPER_ENUM_NAMES(SaveTestState, {SaveTestState::Lock, "Lock"}, {SaveTestState::WaitLock, "WaitLock"},
                  {SaveTestState::Unlock, "Unlock"});

namespace {

using test::LogCapture;

// A key object with a text form of its own, like a grave's composite key.
struct GraveKey {
  int world;
  int grave;
  // The whole stored key: GraveKey{1, 3} becomes "Grave_1_3_LEVEL".
  std::string ToString() const { return "Grave_" + std::to_string(world) + "_" + std::to_string(grave) + "_LEVEL"; }
};

class LocalSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { PrefStore::Current().OpenInMemory(); }
  void TearDown() override { PrefStore::Current().OpenInMemory(); }
  // The store as key TAB kind TAB value lines.
  static std::string Dump() { return PrefStore::Current().DumpSorted(); }
};

TEST_F(LocalSaveTest, DoublesAreWrittenWithFifteenSignificantDigits) {
  struct Row {
    double value;
    const char* text;
    // Kept apart from value because digits beyond the fifteenth are lost: 0.1 + 0.2 is written as
    // "0.3" and comes back as 0.3.
    double reloaded;
  };
  // Plain notation covers 0.0001 up to fifteen digits before the point; beyond that an exponent of
  // at least two digits is used, so 0.00001 gives "1E-05" and 1e15 gives "1E+15". Rounding comes
  // before that choice, which is why 999999999999999.9 also ends as "1E+15". The largest double is
  // cut to ...231 because rounding up to ...232 would exceed the range and could not be read back.
  const Row rows[] = {
      {123456789012345678.0, "1.23456789012346E+17", 123456789012346000.0},
      {0.5, "0.5", 0.5},
      {0.00001, "1E-05", 0.00001},
      {0.0001, "0.0001", 0.0001},
      {1e20, "1E+20", 1e20},
      {1e15, "1E+15", 1e15},
      {100000000000000.0, "100000000000000", 100000000000000.0},
      {999999999999999.9, "1E+15", 1e15},
      {0.0, "0", 0.0},
      {-0.0, "0", 0.0},
      {-2.5, "-2.5", -2.5},
      {0.1 + 0.2, "0.3", 0.3},
      {1.0 / 3.0, "0.333333333333333", 0.333333333333333},
      {-1.5e-300, "-1.5E-300", -1.5e-300},
      {12345.678, "12345.678", 12345.678},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
      {std::numeric_limits<double>::max(), "1.79769313486231E+308", 1.79769313486231E+308},
      {std::numeric_limits<double>::lowest(), "-1.79769313486231E+308", -1.79769313486231E+308},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    LocalSave::SetDouble("Gold", row.value);
    EXPECT_EQ(PrefStore::Current().GetString("Gold"), row.text);
    EXPECT_EQ(LocalSave::DoubleText(row.value), row.text);
    const double reloaded = LocalSave::GetDouble("Gold", "0");
    EXPECT_EQ(reloaded, row.reloaded);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign needs a check of its own.
    EXPECT_FALSE(std::signbit(reloaded) && row.reloaded == 0.0) << "zero reloads without a sign";
  }
}

// Each program type and the stored kind and text it becomes.
TEST_F(LocalSaveTest, EveryTypeHasItsStoredKindAndReadsBack) {
  // The calls are wrapped in functions because each type has its own setter and getter, which one
  // table could not hold otherwise.
  struct Row {
    const char* name;
    std::function<void()> write;
    const char* stored;  // the single dump line
    std::function<bool()> readsBack;
  };
  // A bool becomes an int of 1 or 0. A 64-bit integer becomes a string, as the store's int is not
  // used for it. An enum is stored by name, or by number if it has none, and a list as a JSON
  // object with the elements under "target". Keys may be texts, integers, enum values or objects
  // with ToString(); an enum key and its name reach the same entry.
  const Row rows[] = {
      {"int", [] { LocalSave::SetInt("CUR_WORLD_ID", 3); }, "CUR_WORLD_ID\tint\t3",
       [] { return LocalSave::GetInt("CUR_WORLD_ID", 1) == 3; }},
      {"int under an enum key", [] { LocalSave::SetInt(SaveTestState::WaitLock, 4); }, "WaitLock\tint\t4",
       [] { return LocalSave::GetInt(SaveTestState::WaitLock, 0) == 4 && LocalSave::GetInt("WaitLock", 0) == 4; }},
      {"int under an unnamed enum value", [] { LocalSave::SetInt(static_cast<SaveTestState>(7), 1); }, "7\tint\t1",
       [] { return LocalSave::GetInt(static_cast<SaveTestState>(7), 0) == 1; }},
      {"int under an integer key", [] { LocalSave::SetInt(12, 5); }, "12\tint\t5",
       [] { return LocalSave::GetInt(12, 0) == 5; }},
      {"int under a key object",
       [] {
         LocalSave::SetInt(GraveKey{1, 3}, 6);
       },
       "Grave_1_3_LEVEL\tint\t6",
       [] {
         return LocalSave::GetInt(GraveKey{1, 3}, 1) == 6;
       }},
      {"float", [] { LocalSave::SetFloat("House_1_0_UNLOCK_LEFT", 299.25f); }, "House_1_0_UNLOCK_LEFT\tfloat\t299.25",
       [] { return LocalSave::GetFloat("House_1_0_UNLOCK_LEFT", 0.0f) == 299.25f; }},
      {"string", [] { LocalSave::SetString("Name", "Grim"); }, "Name\tstring\tGrim",
       [] { return LocalSave::GetString("Name", "") == "Grim"; }},
      {"bool true", [] { LocalSave::SetBool("IS_GUIDE", true); }, "IS_GUIDE\tint\t1",
       [] { return LocalSave::GetBool("IS_GUIDE", false); }},
      {"bool false", [] { LocalSave::SetBool("IS_GUIDE", false); }, "IS_GUIDE\tint\t0",
       [] { return !LocalSave::GetBool("IS_GUIDE", true); }},
      {"64-bit int", [] { LocalSave::SetLong("OfflineDate", 1766400000); }, "OfflineDate\tstring\t1766400000",
       [] { return LocalSave::GetLong("OfflineDate", "0") == 1766400000; }},
      {"64-bit int, smallest", [] { LocalSave::SetLong("t", std::numeric_limits<std::int64_t>::min()); },
       "t\tstring\t-9223372036854775808",
       [] { return LocalSave::GetLong("t", "0") == std::numeric_limits<std::int64_t>::min(); }},
      {"enum", [] { LocalSave::SetEnum("Grave_1_0_UNLOCK_STATE", SaveTestState::WaitLock); },
       "Grave_1_0_UNLOCK_STATE\tstring\tWaitLock",
       [] { return LocalSave::GetEnum<SaveTestState>("Grave_1_0_UNLOCK_STATE", "Lock") == SaveTestState::WaitLock; }},
      {"enum value without a name", [] { LocalSave::SetEnum("s", static_cast<SaveTestState>(7)); }, "s\tstring\t7",
       [] { return LocalSave::GetEnum<SaveTestState>("s", "Lock") == static_cast<SaveTestState>(7); }},
      {"list of ints",
       [] {
         LocalSave::SetList<int>("l", {1, 2, 3});
       },
       "l\tstring\t{\"target\":[1,2,3]}",
       [] {
         return LocalSave::GetList<int>("l") == std::vector<int>{1, 2, 3};
       }},
      {"list of strings",
       [] {
         // In the stored JSON one backslash escapes the quote; the expected line shows two because
         // the dump doubles backslashes.
         LocalSave::SetList<std::string>("l", {"a", "b\"c"});
       },
       "l\tstring\t{\"target\":[\"a\",\"b\\\\\"c\"]}",
       [] {
         return LocalSave::GetList<std::string>("l") == std::vector<std::string>{"a", "b\"c"};
       }},
      {"empty list", [] { LocalSave::SetList<int>("l", {}); }, "l\tstring\t{\"target\":[]}",
       [] { return LocalSave::GetList<int>("l").empty(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Some rows reuse a key, and the comparison below expects the dump to hold one line.
    PrefStore::Current().OpenInMemory();
    LogCapture log;
    row.write();
    EXPECT_EQ(Dump(), std::string(row.stored) + "\n");
    // Where a row passes a default, it differs from the stored value, so falling back to it would
    // not pass as a successful read.
    EXPECT_TRUE(row.readsBack());
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

TEST_F(LocalSaveTest, MissingKeysReadAsTheDefaultsSilently) {
  LogCapture log;
  EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID", 1), 1);
  EXPECT_EQ(LocalSave::GetFloat("House_1_0_UNLOCK_LEFT", 120.0f), 120.0f);
  EXPECT_EQ(LocalSave::GetString("CurLang", "en"), "en");
  EXPECT_TRUE(LocalSave::GetBool("IS_FIRST_GAME", true));
  EXPECT_FALSE(LocalSave::GetBool("IS_FIRST_GAME", false));
  EXPECT_EQ(LocalSave::GetDouble("Gold", "0"), 0.0);
  // Doubles, 64-bit integers and enums take their default as text and parse it like a stored
  // value: "2.5" gives 2.5.
  EXPECT_EQ(LocalSave::GetDouble("Gold", "2.5"), 2.5);
  EXPECT_EQ(LocalSave::GetLong("OfflineDate", "0"), 0);
  EXPECT_EQ(LocalSave::GetEnum<SaveTestState>("CUR_GUIDE", "Unlock"), SaveTestState::Unlock);
  EXPECT_TRUE(LocalSave::GetList<int>("never written").empty());
  EXPECT_FALSE(LocalSave::HasKey("Gold"));
  // On a first start nothing has been saved yet, so a missing key is normal and must not fill the
  // log.
  EXPECT_TRUE(log.Lines().empty()) << log.Dump();
  EXPECT_EQ(Dump(), "") << "reading must not create keys";
}

TEST_F(LocalSaveTest, BoolIsTrueOnlyForAStoredOne) {
  struct Row {
    int stored;
    bool expected;
  };
  const Row rows[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    LocalSave::SetInt("IS_GUIDE", row.stored);
    // Asked with both defaults to show that 2 and -1 really read as false and do not fall back to
    // the default.
    EXPECT_EQ(LocalSave::GetBool("IS_GUIDE", true), row.expected);
    EXPECT_EQ(LocalSave::GetBool("IS_GUIDE", false), row.expected);
  }
}

// Empty text counts as a list without elements, so no error is logged. This differs from numbers,
// where empty text is an error.
TEST_F(LocalSaveTest, ListKeyThatIsEmptyTextReadsAsAnEmptyList) {
  LogCapture log;
  LocalSave::SetString("l", "");
  EXPECT_TRUE(LocalSave::GetList<int>("l").empty());
  EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// A damaged or outdated value must not stop the start-up: the reader gets
// its default and the log names the key and the text.
TEST_F(LocalSaveTest, UnparsableTextsFallBackToTheDefaultWithAnError) {
  struct Row {
    const char* key;
    const char* stored;
    std::function<bool()> readsDefault;
    // The full log line, compared character for character, so changing the wording in LocalSave
    // means changing it here too.
    const char* line;
  };
  // Parsing takes the whole text or nothing. "1,5" is not read as 1 or 1.5, "12.5" is not cut to
  // 12, and "waitlock" fails because names are case-sensitive. "1e999" lies beyond a double and
  // 99999999999999999999 beyond a 64-bit integer, whose largest value is 9223372036854775807. A
  // list needs the "target" member and elements of the requested type; one wrong element gives an
  // empty list.
  const Row rows[] = {
      {"Gold", "abc", [] { return LocalSave::GetDouble("Gold", "0") == 0.0; },
       "LocalSave: key \"Gold\" holds \"abc\", which is not a number; using the default \"0\""},
      {"Gold", "1,5", [] { return LocalSave::GetDouble("Gold", "0") == 0.0; },
       "LocalSave: key \"Gold\" holds \"1,5\", which is not a number; using the default \"0\""},
      {"Gold", "", [] { return LocalSave::GetDouble("Gold", "7") == 7.0; },
       "LocalSave: key \"Gold\" holds \"\", which is not a number; using the default \"7\""},
      {"Gold", "inf", [] { return LocalSave::GetDouble("Gold", "0") == 0.0; },
       "LocalSave: key \"Gold\" holds \"inf\", which is not a number; using the default \"0\""},
      {"Gold", "1e999", [] { return LocalSave::GetDouble("Gold", "0") == 0.0; },
       "LocalSave: key \"Gold\" holds \"1e999\", which is not a number; using the default \"0\""},
      {"OfflineDate", "12.5", [] { return LocalSave::GetLong("OfflineDate", "0") == 0; },
       "LocalSave: key \"OfflineDate\" holds \"12.5\", which is not a 64-bit integer; using the default \"0\""},
      {"OfflineDate", "99999999999999999999", [] { return LocalSave::GetLong("OfflineDate", "0") == 0; },
       "LocalSave: key \"OfflineDate\" holds \"99999999999999999999\", which is not a 64-bit integer; using the "
       "default \"0\""},
      {"CUR_GUIDE", "RemovedStep",
       [] { return LocalSave::GetEnum<SaveTestState>("CUR_GUIDE", "Lock") == SaveTestState::Lock; },
       "LocalSave: key \"CUR_GUIDE\" holds \"RemovedStep\", which is not a member of SaveTestState; using the "
       "default \"Lock\""},
      {"CUR_GUIDE", "waitlock",
       [] { return LocalSave::GetEnum<SaveTestState>("CUR_GUIDE", "Unlock") == SaveTestState::Unlock; },
       "LocalSave: key \"CUR_GUIDE\" holds \"waitlock\", which is not a member of SaveTestState; using the "
       "default \"Unlock\""},
      {"l", "not json", [] { return LocalSave::GetList<int>("l").empty(); },
       "LocalSave: key \"l\" holds \"not json\", which is not a list of the expected kind; using an empty list"},
      {"l", "{\"target\":[\"x\"]}", [] { return LocalSave::GetList<int>("l").empty(); },
       "LocalSave: key \"l\" holds \"{\"target\":[\"x\"]}\", which is not a list of the expected kind; using an "
       "empty list"},
      {"l", "{\"items\":[1]}", [] { return LocalSave::GetList<int>("l").empty(); },
       "LocalSave: key \"l\" holds \"{\"items\":[1]}\", which is not a list of the expected kind; using an "
       "empty list"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " = \"" + row.stored + "\"");
    // Written straight to the store, since the typed setters would not produce most of these
    // texts.
    PrefStore::Current().SetString(row.key, row.stored);
    LogCapture log;
    EXPECT_TRUE(row.readsDefault());
    // Fatal on failure, because the next lines index the first entry. One entry means that a bad
    // value is reported once per read.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, row.line);
    EXPECT_EQ(PrefStore::Current().GetString(row.key), row.stored) << "reading leaves the stored text alone";
  }
}

TEST_F(LocalSaveTest, KeyOfAnotherKindReadsAsTheDefaultWithAnError) {
  struct Row {
    std::function<void()> store;
    std::function<bool()> readsDefault;
    const char* line;
  };
  // Kinds are never converted, even where it would be easy: an int 5 does not read as the double
  // 5.0, nor the string "3" as the int 3. A bool is read through the int path, so its default of
  // true appears in the log as 1.
  const Row rows[] = {
      {[] { LocalSave::SetInt("Gold", 5); }, [] { return LocalSave::GetDouble("Gold", "0") == 0.0; },
       "LocalSave: key \"Gold\" holds an int, not a string; using the default \"0\""},
      {[] { LocalSave::SetString("LEVEL", "3"); }, [] { return LocalSave::GetInt("LEVEL", 1) == 1; },
       "LocalSave: key \"LEVEL\" holds a string, not an int; using the default 1"},
      {[] { LocalSave::SetFloat("IS_GUIDE", 1.0f); }, [] { return LocalSave::GetBool("IS_GUIDE", true); },
       "LocalSave: key \"IS_GUIDE\" holds a float, not an int; using the default 1"},
      {[] { LocalSave::SetInt("UNLOCK_LEFT", 30); }, [] { return LocalSave::GetFloat("UNLOCK_LEFT", 2.5f) == 2.5f; },
       "LocalSave: key \"UNLOCK_LEFT\" holds an int, not a float; using the default 2.5"},
      {[] { LocalSave::SetBool("CUR_GUIDE", true); },
       [] { return LocalSave::GetEnum<SaveTestState>("CUR_GUIDE", "WaitLock") == SaveTestState::WaitLock; },
       "LocalSave: key \"CUR_GUIDE\" holds an int, not a string; using the default \"WaitLock\""},
      {[] { LocalSave::SetInt("OfflineDate", 9); }, [] { return LocalSave::GetLong("OfflineDate", "0") == 0; },
       "LocalSave: key \"OfflineDate\" holds an int, not a string; using the default \"0\""},
      {[] { LocalSave::SetFloat("Name", 1.0f); }, [] { return LocalSave::GetString("Name", "x") == "x"; },
       "LocalSave: key \"Name\" holds a float, not a string; using the default \"x\""},
      {[] { LocalSave::SetInt("l", 1); }, [] { return LocalSave::GetList<int>("l").empty(); },
       "LocalSave: key \"l\" holds an int, not a string; using an empty list"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    // Some keys recur across these tables with another kind, so each row starts from an empty
    // store.
    PrefStore::Current().OpenInMemory();
    row.store();
    // Opened after the value is stored, so the count below covers the read alone.
    LogCapture log;
    EXPECT_TRUE(row.readsDefault());
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].text, row.line);
  }
}

// A refused write leaves the key as it was: "Gold" keeps "12", and "Fresh" is not created. Reading
// would reject such a text anyway, as the "inf" row above shows, so writing one would lose the
// last good balance.
TEST_F(LocalSaveTest, NonFiniteDoublesAreNeverWritten) {
  LocalSave::SetDouble("Gold", 12.0);
  LogCapture log;
  LocalSave::SetDouble("Gold", std::numeric_limits<double>::quiet_NaN());
  LocalSave::SetDouble("Gold", -std::numeric_limits<double>::infinity());
  LocalSave::SetDouble("Fresh", std::numeric_limits<double>::infinity());
  EXPECT_EQ(PrefStore::Current().GetString("Gold"), "12");
  EXPECT_FALSE(LocalSave::HasKey("Fresh"));
  EXPECT_EQ(log.ErrorCount(), 3) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "under key \"Gold\"; it keeps \"12\"")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "under key \"Fresh\"; it stays unset")) << log.Dump();
}

TEST_F(LocalSaveTest, BadDefaultIsReportedAsTheCallersMistake) {
  LogCapture log;
  // The key is missing, so the default has to be parsed, and that fails too. What is left is the
  // zero value: 0.0 here and Lock, whose number is 0, on the next line.
  EXPECT_EQ(LocalSave::GetDouble("Gold", "zero"), 0.0);
  EXPECT_EQ(LocalSave::GetEnum<SaveTestState>("CUR_GUIDE", "Start"), SaveTestState::Lock);
  // The message blames the default and not the stored text, which points the reader to the calling
  // code instead of the save file.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the default \"zero\" given for key \"Gold\" is not a number"))
      << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "the default \"Start\" given for key \"CUR_GUIDE\" is not a member of SaveTestState"))
      << log.Dump();
}

TEST_F(LocalSaveTest, SaveAllWritesTheStoreAndDeleteAllEmptiesIt) {
  test::TempDir dir;
  const auto file = dir / "prefs.json";
  // Ties the store to a file that does not exist yet, hence Fresh. From here on SaveAll() has
  // somewhere to write.
  ASSERT_EQ(PrefStore::Current().Open(file), PrefStore::OpenResult::Fresh);
  LocalSave::SetDouble("Gold", 123456789012345678.0);
  LocalSave::SetEnum("Grave_1_0_UNLOCK_STATE", SaveTestState::Unlock);
  LocalSave::SetBool("IS_GUIDE", false);
  ASSERT_TRUE(LocalSave::SaveAll());

  // Leaves the file and drops the values from memory, so the reads after reopening can only be
  // served from disk.
  PrefStore::Current().OpenInMemory();
  EXPECT_FALSE(LocalSave::HasKey("Gold"));
  ASSERT_EQ(PrefStore::Current().Open(file), PrefStore::OpenResult::Loaded);
  // The stored text has fifteen digits, so ...5678 comes back as ...6000.
  EXPECT_EQ(LocalSave::GetDouble("Gold", "0"), 123456789012346000.0);
  EXPECT_EQ(LocalSave::GetEnum<SaveTestState>("Grave_1_0_UNLOCK_STATE", "Lock"), SaveTestState::Unlock);
  EXPECT_FALSE(LocalSave::GetBool("IS_GUIDE", true));

  LocalSave::DeleteAll();
  EXPECT_FALSE(LocalSave::HasKey("Gold"));
  // DeleteAll() empties the store in memory; saving afterwards carries that to the file. The file
  // stays in place, so opening it reports Loaded with no keys and not Fresh.
  ASSERT_TRUE(LocalSave::SaveAll());
  ASSERT_EQ(PrefStore::Current().Open(file), PrefStore::OpenResult::Loaded);
  EXPECT_EQ(PrefStore::Current().Size(), 0u);
}

}  // namespace
}  // namespace reaper
