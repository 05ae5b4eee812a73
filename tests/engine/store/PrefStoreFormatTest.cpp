// A store file written by the first released format (tests/assets/store).
// Every later build must load it exactly: a change of the format comes with
// a new version number and a reader for this one, never instead of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/store/PrefStore.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

namespace fs = std::filesystem;

std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

void ExpectVersionOneContents(const PrefStore& s) {
  EXPECT_EQ(s.Size(), 18u);
  const auto i = [&](const char* key, int v) {
    EXPECT_EQ(s.KindOf(key), PrefKind::Int) << key;
    EXPECT_EQ(s.GetInt(key, 12345), v) << key;
  };
  const auto f = [&](const char* key, float v) {
    EXPECT_EQ(s.KindOf(key), PrefKind::Float) << key;
    EXPECT_EQ(Bits(s.GetFloat(key, 12345.0f)), Bits(v)) << key;
  };
  const auto t = [&](const std::string& key, const std::string& v) {
    EXPECT_EQ(s.KindOf(key), PrefKind::String) << key;
    EXPECT_EQ(s.GetString(key, "missing"), v) << key;
  };
  i("int.min", std::numeric_limits<int>::min());
  i("int.max", std::numeric_limits<int>::max());
  i("int.zero", 0);
  i("Upgrade_1_1_LEVEL", 3);
  i("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", 8);
  f("float.tenth", 0.1f);
  f("float.negzero", -0.0f);
  f("float.denorm", std::numeric_limits<float>::denorm_min());
  f("float.max", std::numeric_limits<float>::max());
  f("float.lowest", std::numeric_limits<float>::lowest());
  f("House_1_0_UNLOCK_LEFT", 1234.5f);
  t("Gold", "1.23456789012346E+17");
  t("CUR_GUIDE", "StartGuide");
  t("string.empty", "");
  t("string.controls", "tab\tline\nreturn\rback\\slash\"quote\x01");
  t("string.nul", std::string("a\0b", 3));
  t("\xE9\x87\x91\xE5\xB8\x81", "\xE2\x82\xAC 100 \xF0\x9F\x91\xBB");
  t("caf\xC3\xA9",
    "cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e");
}

TEST(PrefStoreFormat, AFileOfVersionOneLoadsExactly) {
  test::TempDir dir;
  const fs::path file = dir / "prefs.json";
  fs::copy_file(fs::path(REAPER_TEST_ASSETS_DIR) / "store" / "prefs-version-1.json", file);
  PrefStore read;
  ASSERT_EQ(read.OpenReadOnly(file), PrefStore::OpenResult::Loaded);
  ExpectVersionOneContents(read);

  PrefStore store;
  ASSERT_EQ(store.Open(file), PrefStore::OpenResult::Loaded);
  ExpectVersionOneContents(store);
  // Saved again by this build, it still holds the same.
  ASSERT_TRUE(store.Flush());
  PrefStore again;
  ASSERT_EQ(again.Open(file), PrefStore::OpenResult::Loaded);
  ExpectVersionOneContents(again);
  EXPECT_EQ(again.DumpSorted(), read.DumpSorted());
}

}  // namespace
}  // namespace reaper
