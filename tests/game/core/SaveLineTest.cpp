// Moving a save: a late-game store exported as one line and imported into
// another folder holds the same progress, key for key, while the device's
// own settings stay where they were; a cut, changed or newer line is refused
// with its reason.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/store/PrefStore.h"
#include "game/core/LanguageMgr.h"
#include "game/core/NotationSetting.h"
#include "game/core/SaveLine.h"
#include "game/model/OfflineMgr.h"
#include "game/services/QualitySetting.h"
#include "game/services/SoundMgr.h"
#include "game/services/TextSizeSetting.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper {
namespace {

using test::TempDir;

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --dump-prefs's lines without those of the keys that stay behind.
std::string ProgressLines(const PrefStore& store) {
  std::istringstream in(store.DumpSorted());
  std::string out, line;
  while (std::getline(in, line))
    if (!SaveLine::StaysBehind(line.substr(0, line.find('\t')))) out += line + "\n";
  return out;
}
std::string DeviceLines(const PrefStore& store) {
  std::istringstream in(store.DumpSorted());
  std::string out, line;
  while (std::getline(in, line)) {
    const std::string key = line.substr(0, line.find('\t'));
    if (SaveLine::StaysBehind(key) && key != "OfflineDate") out += line + "\n";
  }
  return out;
}

// The late-game store as the game keeps it after a minute of play, with
// device settings of its own and a key no list names.
std::string LateGameStore(const std::filesystem::path& dir) {
  test::GameHarness game(dir, "late");
  game.RunSeconds(60);
  game.Restart();
  PrefStore& store = PrefStore::Current();
  store.SetInt("CurLanguage", 3);
  store.SetInt("OpenMusic", 0);
  store.SetString("WorldQuality", "high");
  store.SetInt("SomeProgressAddedLater", 42);
  EXPECT_TRUE(store.Flush());
  return ReadFile(dir / "prefs.json");
}

TEST(SaveLine, ALateGameStoreArrivesKeyForKeyAndTheDeviceSettingsStayBehind) {
  TempDir a, b;
  LateGameStore(a.Path());
  PrefStore source;
  ASSERT_EQ(source.OpenReadOnly(a / "prefs.json"), PrefStore::OpenResult::Loaded);
  ASSERT_GT(source.Size(), 50u);
  const std::string line = SaveLine::Export(source);
  ASSERT_LE(line.size(), 4096u);

  // The other device: progress of its own and its own settings.
  PrefStore target;
  ASSERT_EQ(target.Open(b / "prefs.json"), PrefStore::OpenResult::Fresh);
  target.SetString("Gold", "5");
  target.SetInt("Grave_1_0_LEVEL", 3);
  target.SetInt("OnlyOnTheOtherDevice", 1);
  target.SetInt("CurLanguage", 1);
  target.SetInt("OpenSound", 0);
  target.SetString("OfflineDate", "1700000000");
  ASSERT_TRUE(target.Flush());
  const std::string replaced = target.DumpSorted();
  const std::string targetDevice = DeviceLines(target);

  const SaveLine::Parsed parsed = SaveLine::Parse(line);
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  std::string error;
  ASSERT_TRUE(SaveLine::Import(target, parsed.entries, 1800000123, error)) << error;

  PrefStore arrived;
  ASSERT_EQ(arrived.OpenReadOnly(b / "prefs.json"), PrefStore::OpenResult::Loaded);
  EXPECT_EQ(ProgressLines(arrived), ProgressLines(source));
  EXPECT_NE(ProgressLines(arrived).find("SomeProgressAddedLater\tint\t42"), std::string::npos)
      << "a key no list names travels";
  EXPECT_EQ(arrived.GetInt("OnlyOnTheOtherDevice", -1), -1) << "the replaced progress is gone";
  EXPECT_EQ(DeviceLines(arrived), targetDevice);
  EXPECT_EQ(arrived.GetString("OfflineDate"), "1800000123");

  // The replaced store is kept beside it and no later save rotates it away.
  const auto before = b / std::string(SaveLine::kBeforeImportFile);
  const std::string kept = ReadFile(before);
  PrefStore old;
  ASSERT_EQ(old.OpenReadOnly(before), PrefStore::OpenResult::Loaded);
  EXPECT_EQ(old.DumpSorted(), replaced);
  for (int i = 0; i < 3; ++i) {
    target.SetInt("Grave_1_0_LEVEL", 10 + i);
    ASSERT_TRUE(target.Flush());
  }
  EXPECT_EQ(ReadFile(before), kept);
}

// Five worlds played to the end: every key of the late world's graves,
// houses, upgrades and statistics again for worlds 2 to 5, at other levels, and gold
// far past the named units.
TEST(SaveLine, FiveCompleteWorldsFitInFourKilobytes) {
  TempDir a;
  LateGameStore(a.Path());
  PrefStore late;
  ASSERT_EQ(late.OpenReadOnly(a / "prefs.json"), PrefStore::OpenResult::Loaded);
  PrefStore five;
  for (const std::string& key : late.Keys()) {
    const PrefKind kind = *late.KindOf(key);
    // The late game already holds the later worlds' first slots (every
    // world's models are built at start): the clones of world 1 stand in.
    const std::size_t first = key.find('_');
    if (first != std::string::npos && first + 2 < key.size() && key[first + 1] >= '2' && key[first + 1] <= '9' &&
        key[first + 2] == '_')
      continue;
    for (int w = 1; w <= 5; ++w) {
      // The world's id sits inside the key ("Grave_1_3_LEVEL") or ends it ("Stats_Ghosts_1").
      std::string k = key;
      std::size_t at = k.find("_1_");
      if (at == std::string::npos && k.ends_with("_1")) at = k.size() - 2;
      if (w > 1 && at == std::string::npos) break;
      if (w > 1) k.replace(at, 2, "_" + std::to_string(w));
      if (kind == PrefKind::Int)
        five.SetInt(k, k.ends_with("LEVEL") && w > 1 ? (late.GetInt(key) * 7 + w) % 25 + 1 : late.GetInt(key));
      else if (kind == PrefKind::Float)
        five.SetFloat(k, late.GetFloat(key));
      else
        five.SetString(k, late.GetString(key));
    }
  }
  five.SetString("Gold", "1.23456789012346E+47");
  five.SetInt("CUR_WORLD_ID", 5);
  ASSERT_GT(five.Size(), 3 * late.Size());
  const std::string lateLine = SaveLine::Export(late);
  const std::string fiveLine = SaveLine::Export(five);
  std::cout << "save line: late game " << late.Size() << " keys, " << lateLine.size() << " characters; five worlds "
            << five.Size() << " keys, " << fiveLine.size() << " characters (" << fiveLine.substr(0, fiveLine.rfind('.'))
            << ")\n";
  EXPECT_LE(lateLine.size(), 4096u);
  EXPECT_LE(fiveLine.size(), 4096u);
  const SaveLine::Parsed back = SaveLine::Parse(fiveLine);
  ASSERT_TRUE(back.Ok()) << back.error;
  EXPECT_EQ(back.entries, SaveLine::TravellingEntries(five));
  const SaveLine::Summary s = SaveLine::Summarize(back.entries);
  EXPECT_EQ(s.world, 5);
  EXPECT_EQ(s.graves, 10);
  EXPECT_DOUBLE_EQ(s.gold, 1.23456789012346E+47);
}

// The list names the keys the settings are kept under: a renamed setting
// would otherwise start to travel.
TEST(SaveLine, EveryDeviceSettingOfTheGameStaysBehind) {
  for (const std::string_view key :
       {LanguageMgr::CUR_LANGUAGE_KEY, std::string_view(SoundMgr::kMusicKey), std::string_view(SoundMgr::kSoundKey),
        std::string_view(SoundMgr::kVibrateKey), std::string_view(SoundMgr::kWakeLockKey),
        std::string_view(QualitySetting::kKey), std::string_view(NotationSetting::kKey),
        std::string_view(TextSizeSetting::kKey), OfflineMgr::OFFLINE_DATE_KEY})
    EXPECT_TRUE(SaveLine::StaysBehind(key)) << key;
  for (const std::string_view key : {"Gold", "CUR_WORLD_ID", "Stats_Ghosts_1", "PLAYER_AD_COUNT", "BoostLastTime_x2"})
    EXPECT_FALSE(SaveLine::StaysBehind(key)) << key;
}

TEST(SaveLine, ACutChangedOrNewerLineIsRefusedWithItsReason) {
  PrefStore store;
  store.SetString("Gold", "1234");
  for (int i = 0; i < 10; ++i) store.SetInt("Grave_1_" + std::to_string(i) + "_LEVEL", i + 1);
  store.SetString("Player\tname\n", "tab\there\\ and a line\nbreak");
  // Floats read back bit for bit, the smallest and largest too.
  store.SetFloat("HouseLeftTenth", 0.1f);
  store.SetFloat("HouseLeftSubnormal", 1e-40f);
  store.SetFloat("HouseLeftLargest", 3.4028235e38f);
  store.SetFloat("HouseLeftNegative", -2.5f);
  const std::string line = SaveLine::Export(store);
  // The header's six fields, then the base64 text.
  const std::size_t body = line.rfind('.') + 1;
  std::string crcChanged = line;
  crcChanged[body - 2] = crcChanged[body - 2] == '0' ? '1' : '0';
  std::string bodyChanged = line;
  bodyChanged[body + 5] = bodyChanged[body + 5] == 'A' ? 'B' : 'A';
  std::string newer = line;
  newer.replace(SaveLine::kPrefix.size(), 1, "2");

  const struct {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"cut in its text", line.substr(0, line.size() - 3), "cut short"},
      {"cut in half", line.substr(0, line.size() / 2), "cut short"},
      {"cut in its header", line.substr(0, 12), "cut short"},
      {"only the start", "RRSA", "cut short"},
      {"checksum changed", crcChanged, "checksum does not match"},
      {"a character of the text changed", bodyChanged, "checksum does not match"},
      {"a character no line has", line.substr(0, body) + "*" + line.substr(body + 1), "characters no save line has"},
      {"longer than it says", line + "AAAA", "longer than it says"},
      {"newer format", newer, "newer version of the game (format 2"},
      {"newer format in another layout", "RRSAVE.12:whatever", "newer version of the game (format 12"},
      {"not a line of ours", "hello there", "not a Reaper Row save line"},
      {"empty", " \n", "empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SaveLine::Parsed parsed = SaveLine::Parse(c.text);
    EXPECT_FALSE(parsed.Ok());
    EXPECT_TRUE(parsed.entries.empty());
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
  }

  // Wrapped by a mail program, with a line break at the end: the same line.
  std::string wrapped;
  for (std::size_t i = 0; i < line.size(); i += 40) wrapped += line.substr(i, 40) + "\r\n  ";
  const SaveLine::Parsed parsed = SaveLine::Parse(wrapped);
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  EXPECT_EQ(parsed.entries, SaveLine::TravellingEntries(store));
}

}  // namespace
}  // namespace reaper
