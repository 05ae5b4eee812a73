#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/PrefStore.h"
#include "game/GameStateMgr.h"
#include "game/Launch.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/ui/WindowMgr.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/game/BusRecorder.h"
#include "support/game/GameHarness.h"

namespace reaper {
namespace {

// Reads the store file as it is on disk right now.
int OnDiskInt(const std::filesystem::path& file, const char* key) {
  PrefStore copy;
  std::filesystem::path tmp = file;
  tmp += ".probe";
  std::filesystem::copy_file(file, tmp, std::filesystem::copy_options::overwrite_existing);
  (void)copy.Open(tmp);
  const int v = copy.GetInt(key, -1);
  std::filesystem::remove(tmp);
  return v;
}

// Looks at the disk when SaveGame arrives and writes a key of its own.
struct SaveGameProbe {
  std::filesystem::path file;
  std::vector<int> seenOnDisk;
  void OnSaveGame(MsgArgs) {
    seenOnDisk.push_back(OnDiskInt(file, "probe.before"));
    LocalSave::SetInt("probe.during", 1);
  }
};

TEST(LaunchTest, FirstStartEntersTheMainStateWithTheMainWindowOpen) {
  test::TempDir dir;
  test::LogCapture log;
  test::GameHarness game(dir.Path());
  EXPECT_TRUE(log.Contains(" Launch Awake Begin......"));
  EXPECT_TRUE(log.Contains(" OrvFrameWork Version:0.2.7"));
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
  EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
  EXPECT_TRUE(Launch::Instance()->LogicReady());
  EXPECT_GE(WindowMgr::Instance().GetOpenCount(false), 1);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST(LaunchTest, FocusLossFlushesBeforeAndAfterSaveGameAndRegainingSavesNothing) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  SaveGameProbe probe{dir / "prefs.json"};
  Send::RegisterMsg(SendType::SaveGame, &probe, &SaveGameProbe::OnSaveGame);
  LocalSave::SetInt("probe.before", 7);

  game.GetEngine().SetFocus(false);
  ASSERT_EQ(probe.seenOnDisk, std::vector<int>{7}) << "the first flush comes before SaveGame";
  EXPECT_EQ(OnDiskInt(dir / "prefs.json", "probe.during"), 1) << "the second flush comes after it";

  LocalSave::SetInt("probe.before", 8);
  game.GetEngine().SetFocus(true);
  EXPECT_EQ(probe.seenOnDisk.size(), 1u);
  EXPECT_EQ(OnDiskInt(dir / "prefs.json", "probe.before"), 7);
  Send::UnregisterMsg(SendType::SaveGame, &probe, &SaveGameProbe::OnSaveGame);
}

TEST(LaunchTest, QuitFlushesSaveGameFlushesAndSurvivesARestart) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  SaveGameProbe probe{dir / "prefs.json"};
  Send::RegisterMsg(SendType::SaveGame, &probe, &SaveGameProbe::OnSaveGame);
  LocalSave::SetInt("probe.before", 3);
  game.GetEngine().Quit();
  EXPECT_EQ(probe.seenOnDisk, std::vector<int>{3});
  EXPECT_EQ(OnDiskInt(dir / "prefs.json", "probe.during"), 1);
  Send::UnregisterMsg(SendType::SaveGame, &probe, &SaveGameProbe::OnSaveGame);
  game.Restart(10);
  EXPECT_EQ(LocalSave::GetInt("probe.before", 0), 3);
}

TEST(LaunchTest, TheFrameTickWaitsForTheStartUp) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  // The start-up ran in the first frame's Start, before any Update of Launch.
  EXPECT_TRUE(Launch::Instance()->LogicReady());
  game.RunSeconds(2);
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
}

TEST(LaunchTest, SwitchingToTheCurrentStateComplainsAndSwitchesAgain) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  test::LogCapture log;
  GameStateMgr::Instance().SwitchState(GameState::Main);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The Same State, Please Check Code"));
  EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Main);
  GameStateMgr::Instance().SwitchState(static_cast<GameState>(7));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Undefined:7"));
}

}  // namespace
}  // namespace reaper
