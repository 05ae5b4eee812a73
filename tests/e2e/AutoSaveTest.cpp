// The running game saves on its own: a change reaches the disk within 30 s
// of play, progress a player would hate to lose at once, an unchanged store
// is not written again, and each save stamps the offline time, so a game
// that dies without quitting loses little and is not paid its played time
// again as time away.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/PrefStore.h"
#include "game/Launch.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/ModelHooks.h"
#include "game/model/OfflineMgr.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldMgr.h"
#include "game/ui/OfflineWindow.h"
#include "support/AppRun.h"
#include "support/TempDir.h"
#include "support/game/BusRecorder.h"
#include "support/game/GameHarness.h"

namespace reaper {
namespace {

// The store file as it is on disk now: its generation (0: no file) and dump.
struct OnDisk {
  std::uint64_t generation = 0;
  std::string dump;
  std::string offlineDate;
};

std::uint64_t DiskGeneration(const std::filesystem::path& dir) {
  const std::string text = test::ReadText(dir / "prefs.json");
  return text.empty() ? 0 : nlohmann::json::parse(text).at("generation").get<std::uint64_t>();
}

OnDisk ReadDisk(const std::filesystem::path& dir) {
  OnDisk disk;
  disk.generation = DiskGeneration(dir);
  if (disk.generation == 0) return disk;
  test::TempDir probe;
  std::filesystem::copy_file(dir / "prefs.json", probe / "prefs.json");
  PrefStore store;
  (void)store.OpenReadOnly(probe / "prefs.json");
  disk.dump = store.DumpSorted();
  disk.offlineDate = store.GetString(OfflineMgr::OFFLINE_DATE_KEY);
  return disk;
}

// Steps frames until the file changes or `seconds` of play pass; the frames stepped.
int StepUntilWritten(test::GameHarness& game, double seconds) {
  const std::uint64_t was = DiskGeneration(game.SaveDir());
  const int frames = static_cast<int>(seconds * 60.0 + 0.5);
  for (int i = 1; i <= frames; ++i) {
    game.Step();
    if (DiskGeneration(game.SaveDir()) != was) return i;
  }
  return frames + 1;
}

UpgradeInfo& Hire() {
  for (const auto& info : UpgradeMgr::Instance().GetCurList())
    if (info->refUpgrade.UpgradeType == UpgradeType::Hire) return *info;
  throw std::runtime_error("no Hire upgrade");
}

WorldInfo& World() { return *WorldMgr::Instance().CurWorld(); }

TEST(AutoSaveTest, ProgressWorthKeepingIsOnDiskInTheFrameAfterIt) {
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* preset = "loop";  // some income, and purchases ahead
  };
  const Case cases[] = {
      {"a house bought", [] { World().houseInfo->GetNextInfo()->SetToWait(); }},
      {"a grave unlocked", [] { World().graveInfo->At(World().graveInfo->GetNextUnlock())->Unlock(); }},
      {"a global upgrade's level", [] { Hire().Upgrade(false); }},
      {"a grave's level", [] { World().graveInfo->At(0)->Upgrade(true); }},
      {"a grave's prestige", [] { World().graveInfo->At(0)->UpgradePrestige(); }},
      {"a reward's gold",
       [] {
         ModelHooks::openOfflineWindow(300);  // the window of a return after five minutes, closed: paid once
         OfflineWindow::Instance()->OnCloseClick();
       }},
      {"the tutorial's end",
       [] {
         while (GuideMgr::Instance().CurGuideType() < GuideType::FinishGuide)
           Send::SendMsg(SendType::NextGuide, Send::Empty());
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    auto owner = c.preset ? std::make_unique<test::GameHarness>(dir.Path(), c.preset)
                          : std::make_unique<test::GameHarness>(dir.Path());
    test::GameHarness& game = *owner;
    game.RunSeconds(1);
    Launch::Instance()->SavePoint(SaveReason::Autosave);  // a fresh file: the next write is the one asked for
    const OnDisk before = ReadDisk(dir.Path());
    ASSERT_GT(before.generation, 0u);
    c.act();
    ASSERT_TRUE(PrefStore::Current().ChangedSinceFlush());
    game.Step();
    const OnDisk after = ReadDisk(dir.Path());
    EXPECT_EQ(after.generation, before.generation + 1);
    EXPECT_EQ(after.dump, PrefStore::Current().DumpSorted()) << "all of it, in one save";
  }
}

TEST(AutoSaveTest, AChangeWaitsAtMostThirtySecondsAndAnUnchangedStoreIsNotWrittenAgain) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  game.RunSeconds(1);
  Launch::Instance()->SavePoint(SaveReason::Autosave);
  LocalSave::SetInt("probe", 1);
  const int frames = StepUntilWritten(game, 31);
  EXPECT_LE(frames, 30 * 60) << "written within 30 s of the change";
  EXPECT_GE(frames, 29 * 60) << "but not at once: a change of no weight waits";
  EXPECT_NE(ReadDisk(dir.Path()).dump.find("probe\tint\t1\n"), std::string::npos);

  // The new game waits for its first tap: nothing in the store changes, and
  // minutes of play write nothing.
  const OnDisk idle = ReadDisk(dir.Path());
  ASSERT_FALSE(PrefStore::Current().ChangedSinceFlush());
  game.RunSeconds(120);
  EXPECT_FALSE(PrefStore::Current().ChangedSinceFlush());
  EXPECT_EQ(ReadDisk(dir.Path()).generation, idle.generation);
}

TEST(AutoSaveTest, AfterACrashTheTimeAwayCountsFromTheLastSave) {
  test::TempDir dir;
  std::int64_t savedAt = 0, diedAt = 0;
  {
    // The loop store earns gold as the ghosts come in: saves without a quit.
    test::GameHarness game(dir.Path(), "loop");
    game.RunSeconds(5);
    for (int save = 0; save < 2; ++save) ASSERT_LE(StepUntilWritten(game, 90), 90 * 60);
    savedAt = TimeMgr::GetTimeStamp(true);
    EXPECT_EQ(ReadDisk(dir.Path()).offlineDate, std::to_string(savedAt)) << "each save stamps the offline time";
    game.RunSeconds(20);
    diedAt = TimeMgr::GetTimeStamp(true);
    // The harness ends here without quitting: the process died.
  }
  test::BusRecorder recorder;
  test::GameHarness again(dir.Path(), 1, (diedAt + 100) * 1'000'000);
  const int at = recorder.IndexOf(SendType::MinusOfflineTime);
  ASSERT_GE(at, 0);
  // 100 s away, and the 20 s played after the last save: lost, so counted
  // as away rather than paid twice.
  EXPECT_EQ(recorder.Messages()[at].payload.at(0).AsLong(), diedAt + 100 - savedAt);
}

// The game second of the last "autoplay: at S s" line of the log; -1: none.
double LastLoggedSecond(const std::string& log) {
  static const std::regex at("autoplay: at ([0-9]+(\\.[0-9]+)?) s");
  double last = -1.0;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), at); it != std::sregex_iterator(); ++it)
    last = std::stod((*it)[1].str());
  return last;
}

TEST(AutoSaveTest, AGameKilledLongAfterItsPurchasesKeepsThemAndLosesAtMostThirtySeconds) {
  test::TempDir dir, elsewhere;
  constexpr double kClockStart = 1800000000.0;  // the wall clock moves with game time from here
  const pid_t game = test::StartReaperRow(
      "--headless --autoplay --seconds 3000 --clock-start 1800000000 --seed 5 "
      "--save-dir " +
          test::ShellQuote(dir.Path()),
      elsewhere / "out", "REAPER_ADS=instant");
  ASSERT_GT(game, 0);
  // The tutorial's end (after its purchases: a house, a grave, an upgrade)
  // reaches the disk without a quit; 40 s of play later the game is killed.
  double finishedAt = -1.0;
  bool killed = false;
  for (int i = 0; i < 30000 && !killed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (finishedAt < 0.0) {
      const OnDisk disk = ReadDisk(dir.Path());
      if (disk.dump.find("CUR_GUIDE\tstring\tFinishGuide\n") != std::string::npos)
        finishedAt = std::stod(disk.offlineDate) - kClockStart;
    } else if (LastLoggedSecond(test::ReadText(dir / "reaper-row.log")) >= finishedAt + 40.0) {
      killed = kill(game, SIGKILL) == 0;
    }
    if (!killed && waitpid(game, nullptr, WNOHANG) == game) break;  // ended on its own
  }
  ASSERT_TRUE(killed) << "the tutorial's end was never on disk while the game ran\n"
                      << test::ReadText(elsewhere / "out");
  EXPECT_EQ(test::WaitReaperRow(game), 128 + SIGKILL);

  const OnDisk disk = ReadDisk(dir.Path());
  EXPECT_NE(disk.dump.find("CUR_GUIDE\tstring\tFinishGuide\n"), std::string::npos) << disk.dump;
  EXPECT_NE(disk.dump.find("IS_GUIDE\tint\t0\n"), std::string::npos) << disk.dump;
  // The game had played at least to its last log line; the last save is at
  // most 30 s (and the stamp's rounding) older.
  const double savedAt = std::stod(disk.offlineDate) - kClockStart;
  const double diedAfter = LastLoggedSecond(test::ReadText(dir / "reaper-row.log"));
  EXPECT_GE(diedAfter, finishedAt + 40.0);
  EXPECT_LE(diedAfter - savedAt, 31.0) << "saved at " << savedAt << " s, still playing at " << diedAfter << " s";
}

}  // namespace
}  // namespace reaper
