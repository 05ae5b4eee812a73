/*
 * Drives a PrefStore through its public calls and, where a file is involved, mostly opens a second
 * store on the result, so that the disk is judged and not the first store's memory. Setters change
 * memory alone; Flush writes the file that Open was given, and a later Open reads it back and
 * tells through its OpenResult what it found. Tests with a file each work in their own TempDir and
 * share nothing. The last test uses the process-wide store instead, so it empties that store
 * before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/store/PrefStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

using test::LogCapture;
using test::TempDir;

// Compares floats by representation, because == takes -0.0f and 0.0f for equal and would hide a
// lost sign. memcpy is the well-defined way to read the bits; a pointer cast would break the
// aliasing rules.
std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Binary mode keeps the bytes as they are on disk, without line-end translation. A file that
// cannot be opened reads as an empty string, so a missing file shows up as a failed parse in the
// caller.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PrefStoreFile, EveryKindRoundTripsExactlyThroughTheFile) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  PrefStore written;
  ASSERT_EQ(written.Open(file), PrefStore::OpenResult::Fresh);
  written.SetInt("min", std::numeric_limits<std::int32_t>::min());
  written.SetInt("max", std::numeric_limits<std::int32_t>::max());
  written.SetInt("LEVEL", -1);
  // 0.1f, 1/3 and the smallest denormal have no short exact decimal form, so they come back with
  // the same bits only if enough digits are written.
  written.SetFloat("tenth", 0.1f);
  written.SetFloat("negzero", -0.0f);
  written.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  written.SetFloat("huge", std::numeric_limits<float>::lowest());
  written.SetFloat("third", 1.0f / 3.0f);
  written.SetString("empty", "");
  written.SetString("unicode", "\xE2\x82\xAC \xF0\x9F\x92\x80 ghost");
  written.SetString("controls", "a\tb\nc\rd\\e\"f");
  // The explicit length 3 matters: built from the bare literal, the string would end at the NUL
  // and hold just "a".
  written.SetString("nul", std::string("a\0b", 3));
  written.SetString("Gold", "1.23456789012346E+17");
  written.SetString("gold", "lower case is another key");
  written.SetInt("key with\ttab", 7);
  written.SetInt("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", 8);
  // Keys and texts that end in a character of two, three and four bytes.
  written.SetString("\xE9\x87\x91\xE5\xB8\x81", "\xE2\x82\xAC");
  written.SetString("ghost \xF0\x9F\x91\xBB", "boo \xC3\xA9");
  ASSERT_TRUE(written.Flush());

  PrefStore read;
  ASSERT_EQ(read.Open(file), PrefStore::OpenResult::Loaded);
  // The dump covers key, kind and value of each entry at once. The checks by bits and by literal
  // below catch what two equal dumps could still hide.
  EXPECT_EQ(read.DumpSorted(), written.DumpSorted());
  EXPECT_EQ(read.Keys(), written.Keys());
  for (const std::string& key : written.Keys()) EXPECT_EQ(read.KindOf(key), written.KindOf(key)) << key;
  EXPECT_EQ(read.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(read.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Bits(read.GetFloat("tenth")), Bits(0.1f));
  EXPECT_EQ(Bits(read.GetFloat("negzero")), Bits(-0.0f));
  EXPECT_EQ(Bits(read.GetFloat("tiny")), Bits(std::numeric_limits<float>::denorm_min()));
  EXPECT_EQ(Bits(read.GetFloat("third")), Bits(1.0f / 3.0f));
  EXPECT_EQ(read.GetString("nul"), std::string("a\0b", 3));
  EXPECT_EQ(read.GetString("controls"), "a\tb\nc\rd\\e\"f");
  EXPECT_EQ(read.GetString("unicode"), "\xE2\x82\xAC \xF0\x9F\x92\x80 ghost");
  EXPECT_EQ(read.GetString("Gold"), "1.23456789012346E+17");
  EXPECT_EQ(read.GetString("gold"), "lower case is another key");
  // Against the literal bytes: two dumps mangled alike would still agree.
  EXPECT_EQ(read.GetInt("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87"), 8);
  EXPECT_EQ(read.GetString("\xE9\x87\x91\xE5\xB8\x81"), "\xE2\x82\xAC");
  EXPECT_EQ(read.GetString("ghost \xF0\x9F\x91\xBB"), "boo \xC3\xA9");
  EXPECT_NE(read.DumpSorted().find("ghost \xF0\x9F\x91\xBB\tstring\tboo \xC3\xA9\n"), std::string::npos);
}

TEST(PrefStoreFile, FileCarriesTheFormatMarkerAndTaggedEntries) {
  TempDir dir;
  PrefStore store;
  (void)store.Open(dir / "prefs.json");
  store.SetString("Gold", "12");
  store.SetInt("LEVEL", 3);
  // 0.5 is exact in binary, so it equals the parsed 0.5 below as a float or a double. 0.1f widened
  // to double is about 0.100000001, which is not the double 0.1.
  store.SetFloat("t", 0.5f);
  ASSERT_TRUE(store.Flush());
  const std::string text = ReadAll(dir / "prefs.json");
  const auto j = nlohmann::json::parse(text);
  EXPECT_EQ(j.at("format"), "reaper-row-prefs");
  EXPECT_EQ(j.at("version"), 1);
  EXPECT_TRUE(j.at("checksum").is_string());
  // Compared as parsed JSON, so the order of keys and the spacing in the file are free to change.
  // The single-letter tag is what carries the kind: "s" for string, "i" for int, "f" for float.
  EXPECT_EQ(j.at("entries"), nlohmann::json::parse(R"({"Gold":{"s":"12"},"LEVEL":{"i":3},"t":{"f":0.5}})")) << text;
}

TEST(PrefStoreMemory, DumpIsSortedOneLinePerKeyWithEscapes) {
  PrefStore store;
  store.SetString("b\tkey", "line1\nline2\\\r");
  store.SetInt("a", -3);
  store.SetFloat("c", 0.5f);
  // Must print as 0.1, the shortest digits that give the same float back, and not as 0.100000001.
  store.SetFloat("d", 0.1f);
  store.SetInt("Z", 1);  // bytes sort upper case first
  // A line is key, kind and value with a real tab between them. Tabs, line breaks and backslashes
  // inside a key or text are escaped, so an entry can neither spill onto a second line nor gain a
  // column.
  EXPECT_EQ(store.DumpSorted(),
            "Z\tint\t1\n"
            "a\tint\t-3\n"
            "b\\tkey\tstring\tline1\\nline2\\\\\\r\n"
            "c\tfloat\t0.5\n"
            "d\tfloat\t0.1\n");
}

TEST(PrefStoreMemory, EachKeyHoldsOneKindAndOtherKindsReadAsTheDefault) {
  PrefStore store;
  store.SetInt("k", 5);
  EXPECT_EQ(store.KindOf("k"), PrefKind::Int);
  EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("k", "dflt"), "dflt");
  // FindString answers a key of another kind with null, where GetString gives the default, so its
  // result has to be checked before use.
  EXPECT_EQ(store.FindString("k"), nullptr);

  // The last setter decides the kind: the int 5 is gone, not kept beside the text, and GetInt
  // falls back to its default from here on.
  store.SetString("k", "text");
  EXPECT_EQ(store.KindOf("k"), PrefKind::String);
  EXPECT_EQ(store.GetInt("k", -9), -9);
  EXPECT_EQ(store.GetString("k", "dflt"), "text");

  // Keys are case-sensitive, so "K" is a missing key although "k" is set.
  EXPECT_FALSE(store.HasKey("K"));
  EXPECT_EQ(store.KindOf("K"), std::nullopt);
  EXPECT_EQ(store.GetInt("K", 4), 4);

  store.SetFloat("f", 1.0f);
  store.DeleteKey("k");
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_TRUE(store.HasKey("f"));
  store.DeleteAll();
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_EQ(store.DumpSorted(), "");
}

TEST(PrefStoreMemory, RewritingAStringReusesItsBuffer) {
  PrefStore store;
  // 24 characters are too long for the inline buffer of the common std::string implementations (15
  // or 22), so the text lives on the heap. A store that built a new string for each write would
  // most likely show another address at the end, above all for the short "1.5".
  store.SetString("Gold", "123456789012345678901234");
  const char* buffer = store.FindString("Gold")->data();
  store.SetString("Gold", "123456789012345678901234");
  store.SetString("Gold", "987654321098765432109876");
  store.SetString("Gold", "1.5");
  EXPECT_EQ(store.FindString("Gold")->data(), buffer);
  EXPECT_EQ(store.GetString("Gold"), "1.5");
}

TEST(PrefStoreMemory, NonFiniteFloatsAreRefusedAndTheOldValueKept) {
  LogCapture log;
  PrefStore store;
  store.SetFloat("UNLOCK_LEFT", 12.5f);
  // JSON has no number for NaN or infinity, so such a value could not be read back from the file.
  // The refusal leaves 12.5 in place, and for a new key it creates no entry.
  store.SetFloat("UNLOCK_LEFT", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("UNLOCK_LEFT", std::numeric_limits<float>::infinity());
  store.SetFloat("fresh", -std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetFloat("UNLOCK_LEFT"), 12.5f);
  EXPECT_FALSE(store.HasKey("fresh"));
  // Each refused write is reported, also when it repeats the same key: NaN and infinity make two
  // lines here.
  EXPECT_EQ(log.Count("under key \"UNLOCK_LEFT\""), 2) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "under key \"fresh\"")) << log.Dump();
}

// Invalid UTF-8 cannot be written as JSON; it is mended on the way in so that
// the file still loads, instead of being refused as damaged at the next start.
TEST(PrefStoreFile, InvalidUtf8IsMendedAndTheFileStillLoads) {
  TempDir dir;
  LogCapture log;
  PrefStore store;
  (void)store.Open(dir / "prefs.json");
  // None of the three bytes can start or continue a valid sequence here: FF never occurs in UTF-8,
  // C0 is no valid lead byte, and 80 follows no lead. Each becomes its own U+FFFD (EF BF BD),
  // hence three of them between "ab" and "z".
  store.SetString("name", "ab\xFF\xC0\x80z");
  store.SetInt("bad\xFEkey", 1);
  store.SetString("ok", "fine");
  store.SetString("ok", "now \xED\xA0\x80 broken");  // an encoded surrogate
  EXPECT_EQ(store.GetString("name"), "ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
  EXPECT_TRUE(store.HasKey("bad\xEF\xBF\xBDkey"));
  // One error for each mended write, not for each bad byte: the text of "name", the key, and the
  // second write of "ok". The valid "fine" logs nothing.
  EXPECT_EQ(log.ErrorCount(), 3) << log.Dump();
  ASSERT_TRUE(store.Flush());

  PrefStore again;
  EXPECT_EQ(again.Open(dir / "prefs.json"), PrefStore::OpenResult::Loaded);
  EXPECT_EQ(again.DumpSorted(), store.DumpSorted());
}

TEST(PrefStoreFile, InMemoryStoreFlushesNothing) {
  PrefStore store;
  store.SetInt("a", 1);
  EXPECT_TRUE(store.File().empty());
  // With no file to write to, Flush still counts as a success, so callers need not treat an
  // in-memory store as a special case.
  EXPECT_TRUE(store.Flush());
}

TEST(PrefStoreFile, WritesReachTheDiskOnlyOnFlushAndKeepTheLastFileAsBackup) {
  TempDir dir;
  const auto file = dir / "saves" / "deeper" / "prefs.json";
  PrefStore store;
  ASSERT_EQ(store.Open(file), PrefStore::OpenResult::Fresh);
  store.SetInt("LEVEL", 1);
  EXPECT_FALSE(std::filesystem::exists(file)) << "a write must not touch the disk";
  ASSERT_TRUE(store.Flush()) << "the missing folders are created";
  store.SetInt("LEVEL", 2);
  ASSERT_TRUE(store.Flush());
  // Never flushed, so it must show up in neither copy: the file holds 2 and the backup 1.
  store.SetInt("LEVEL", 3);

  PrefStore main;
  EXPECT_EQ(main.Open(file), PrefStore::OpenResult::Loaded);
  EXPECT_EQ(main.GetInt("LEVEL"), 2);
  auto backupPath = file;
  backupPath += ".bak";
  PrefStore backup;
  // The backup is a complete save in its own right, so it opens under its own name like any other
  // file.
  EXPECT_EQ(backup.Open(backupPath), PrefStore::OpenResult::Loaded);
  EXPECT_EQ(backup.GetInt("LEVEL"), 1);
  auto tmpPath = file;
  tmpPath += ".tmp";
  EXPECT_FALSE(std::filesystem::exists(tmpPath));
}

TEST(PrefStoreFile, DeleteAllReachesTheFileAtTheNextFlush) {
  TempDir dir;
  PrefStore store;
  (void)store.Open(dir / "prefs.json");
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Flush());
  store.DeleteAll();
  ASSERT_TRUE(store.Flush());
  PrefStore again;
  // Loaded and not Fresh: an empty store is saved as a valid file without entries. Open must
  // accept it as it is and not fall back to the backup, which still holds "a".
  EXPECT_EQ(again.Open(dir / "prefs.json"), PrefStore::OpenResult::Loaded);
  EXPECT_EQ(again.Size(), 0u);
}

TEST(PrefStoreFile, FailedFlushSaysSoAndLeavesThePreviousFile) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  PrefStore store;
  (void)store.Open(file);
  store.SetInt("LEVEL", 1);
  ASSERT_TRUE(store.Flush());

  // The temporary name taken by a folder: the new file cannot be created.
  auto tmp = file;
  tmp += ".tmp";
  std::filesystem::create_directory(tmp);
  store.SetInt("LEVEL", 2);
  {
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PrefStore: could not save to " + file.string())) << log.Dump();
  }
  EXPECT_EQ(store.GetInt("LEVEL"), 2) << "the values stay in memory for the next try";
  // The folder has to go before the next Open and Flush, since both deal with the temporary name.
  std::filesystem::remove(tmp);
  PrefStore reread;
  EXPECT_EQ(reread.Open(file), PrefStore::OpenResult::Loaded);
  EXPECT_EQ(reread.GetInt("LEVEL"), 1);

  ASSERT_TRUE(store.Flush()) << "the next flush succeeds once the way is clear";
  // Opening again on the same object replaces what it held: LEVEL was 1 from the first Open and is
  // now 2.
  EXPECT_EQ(reread.Open(file), PrefStore::OpenResult::Loaded);
  EXPECT_EQ(reread.GetInt("LEVEL"), 2);
}

// The autosave writes only a store that changed: each write either changes
// what a flush would save or it does not, and only a full flush makes it clean.
TEST(PrefStoreFile, KnowsWhetherAnythingChangedSinceItsLastFlush) {
  TempDir dir;
  PrefStore store;
  ASSERT_EQ(store.Open(dir / "prefs.json"), PrefStore::OpenResult::Fresh);
  EXPECT_FALSE(store.ChangedSinceFlush()) << "just opened";
  store.SetInt("i", 1);
  store.SetFloat("f", 0.0f);
  store.SetString("s", "text");
  // Exists just to be deleted in a case below; likewise "f" starts at 0.0f so that -0.0f can be
  // tried against it.
  store.SetInt("gone", 1);
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(store.ChangedSinceFlush());

  struct Case {
    const char* what;
    std::function<void(PrefStore&)> write;
    bool changes;
  };
  // A change is judged by what would be saved, not by whether a setter ran. Negative zero counts
  // although -0.0f == 0.0f, so a plain float comparison would miss it, and the text "1" over the
  // int 1 counts because the kind differs.
  const Case cases[] = {
      {"the same int", [](PrefStore& s) { s.SetInt("i", 1); }, false},
      {"the same float", [](PrefStore& s) { s.SetFloat("f", 0.0f); }, false},
      {"the same text", [](PrefStore& s) { s.SetString("s", "text"); }, false},
      {"a missing key deleted", [](PrefStore& s) { s.DeleteKey("never"); }, false},
      {"a refused float", [](PrefStore& s) { s.SetFloat("f", std::nanf("")); }, false},
      {"another int", [](PrefStore& s) { s.SetInt("i", 2); }, true},
      {"negative zero", [](PrefStore& s) { s.SetFloat("f", -0.0f); }, true},
      {"another text", [](PrefStore& s) { s.SetString("s", "texts"); }, true},
      {"another kind", [](PrefStore& s) { s.SetString("i", "1"); }, true},
      {"a new key", [](PrefStore& s) { s.SetInt("new", 0); }, true},
      {"a key deleted", [](PrefStore& s) { s.DeleteKey("gone"); }, true},
      {"everything deleted", [](PrefStore& s) { s.DeleteAll(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture quiet;
    PrefStore probe;
    // A fresh store for each case, and none of them flushes, so all cases start from the same file
    // and cannot affect one another.
    ASSERT_EQ(probe.Open(dir / "prefs.json"), PrefStore::OpenResult::Loaded);
    EXPECT_FALSE(probe.ChangedSinceFlush()) << "a loaded store is its file";
    c.write(probe);
    EXPECT_EQ(probe.ChangedSinceFlush(), c.changes);
  }

  // A failed flush leaves the change to be saved by the next one.
  store.SetInt("i", 5);
  auto tmp = dir / "prefs.json";
  tmp += ".tmp";
  std::filesystem::create_directory(tmp);
  {
    LogCapture quiet;
    EXPECT_FALSE(store.Flush());
  }
  // Had the failed flush marked the store clean, an autosave that skips unchanged stores would
  // never write the 5.
  EXPECT_TRUE(store.ChangedSinceFlush());
  std::filesystem::remove(tmp);
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(store.ChangedSinceFlush());
}

TEST(PrefStoreFile, FlushIntoAFolderThatCannotExistFails) {
  TempDir dir;
  // The temporary stream closes at the end of the statement, leaving a regular file. No folder can
  // be created under that name, so the flush has nowhere to write.
  std::ofstream(dir / "blocker") << "a file where the save folder should be";
  const auto file = dir / "blocker" / "prefs.json";
  PrefStore store;
  // Open sees just a missing file and reports Fresh; the blocked path comes to light at the first
  // flush.
  EXPECT_EQ(store.Open(file), PrefStore::OpenResult::Fresh);
  store.SetInt("a", 1);
  LogCapture log;
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create the folder")) << log.Dump();
}

TEST(PrefStoreCurrent, IsOneStoreForTheWholeProcess) {
  PrefStore& current = PrefStore::Current();
  EXPECT_EQ(&current, &PrefStore::Current());
  // Clears whatever an earlier user of the shared store left in this process; the second call
  // below does the same for those that follow, and shows that reopening drops the old values.
  current.OpenInMemory();
  current.SetInt("probe", 3);
  EXPECT_EQ(PrefStore::Current().GetInt("probe"), 3);
  current.OpenInMemory();
  EXPECT_FALSE(PrefStore::Current().HasKey("probe"));
}

}  // namespace
}  // namespace reaper
