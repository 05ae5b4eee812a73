#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/run/Screen.h"
#include "engine/store/PrefStore.h"
#include "game/BattleMgr.h"
#include "game/GameStateMgr.h"
#include "game/Launch.h"
#include "game/core/CoDelegator.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/ui/MainWindow.h"
#include "game/ui/WindowMgr.h"
#include "support/AppRun.h"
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

std::string OnDiskString(const std::filesystem::path& file, const char* key) {
  PrefStore copy;
  std::filesystem::path tmp = file;
  tmp += ".probe";
  std::filesystem::copy_file(file, tmp, std::filesystem::copy_options::overwrite_existing);
  (void)copy.Open(tmp);
  std::string v = copy.GetString(key, "missing");
  std::filesystem::remove(tmp);
  return v;
}

// The flushes the store file has seen (its generation); 0 while there is none.
std::uint64_t Generation(const std::filesystem::path& file) {
  const std::string text = test::ReadText(file);
  return text.empty() ? 0 : nlohmann::json::parse(text).at("generation").get<std::uint64_t>();
}

// Notes what is in memory and on disk when SaveGame arrives, and writes a key of its own.
struct SaveGameProbe {
  std::filesystem::path file;
  std::vector<std::uint64_t> generationOnDisk;
  std::vector<std::string> offlineStampInMemory;
  void OnSaveGame(MsgArgs) {
    generationOnDisk.push_back(Generation(file));
    offlineStampInMemory.push_back(LocalSave::GetString("OfflineDate", "missing"));
    LocalSave::SetInt("probe.during", 1);
  }
};

TEST(LaunchTest, FirstStartEntersTheMainStateWithTheMainWindowOpen) {
  test::TempDir dir;
  test::LogCapture log;
  Screen::SetSleepTimeout(0);
  Screen::SetVSyncCount(0);
  test::GameHarness game(dir.Path());
  EXPECT_TRUE(log.Contains(" Launch Awake Begin......"));
  EXPECT_TRUE(log.Contains(" OrvFrameWork Version:0.2.7"));
  auto lineOf = [&](std::string_view text) {
    for (std::size_t i = 0; i < log.Lines().size(); ++i)
      if (log.Lines()[i].text == text) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(lineOf(" Launch Awake Begin......"), lineOf(" OrvFrameWork Version:0.2.7"));
  // Creation steps: never sleep, one vertical blank per frame, the routine
  // runner on the start-up object; InitLogic step 2 made the pool root.
  EXPECT_EQ(Screen::SleepTimeout(), -1);
  EXPECT_EQ(Screen::VSyncCount(), 1);
  EXPECT_NE(Launch::Instance()->GetGameObject().GetComponent<CoDelegator>(), nullptr);
  EXPECT_NE(game.GetEngine().GetScene().Find("Pool"), nullptr);
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
  EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
  EXPECT_TRUE(Launch::Instance()->LogicReady());
  EXPECT_GE(WindowMgr::Instance().GetOpenCount(false), 1);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// The start-up's last step: the main window is open, the state is Main, the
// time away has been counted and the battle state set before StartBattle goes out.
TEST(LaunchTest, StartBattleIsSentOnceAfterTheMainWindowOpens) {
  test::TempDir dir;
  struct AtStartBattle {
    int seen = 0;
    bool mainWindowOpen = false;
    GameState state = GameState::None;
    BattleState battle = BattleState::Wait;
  } at;
  test::BusRecorder recorder;  // made before the game, so it hears the whole start-up
  recorder.onMessage = [&](const test::BusRecorder::Message& m) {
    if (m.type != SendType::StartBattle) return;
    ++at.seen;
    at.mainWindowOpen =
        WindowMgr::Instance().IsOpen("MainWindow") && MainWindow::Instance() && MainWindow::Instance()->HasOpen();
    at.state = GameStateMgr::Instance().curState;
    at.battle = BattleMgr::Instance().state;
  };
  test::GameHarness game(dir.Path());

  EXPECT_EQ(at.seen, 1);
  EXPECT_TRUE(at.mainWindowOpen);
  EXPECT_EQ(at.state, GameState::Main);
  EXPECT_EQ(at.battle, BattleState::Game);
  const int start = recorder.IndexOf(SendType::StartBattle);
  ASSERT_GE(start, 0);
  EXPECT_TRUE(recorder.Messages()[start].payload.empty());
  EXPECT_FALSE(recorder.Messages()[start].noArray) << "the shared empty payload, not no array";
  // OfflineMgr.OnPause(false) accounts the time away before the message.
  const int away = recorder.IndexOf(SendType::MinusOfflineTime);
  ASSERT_GE(away, 0);
  EXPECT_LT(away, start);
  // The language (step 1) came up long before; the tutorial, which runs on a
  // fresh store, shows its step from inside the StartBattle dispatch.
  const int lang = recorder.IndexOf(SendType::LangChange);
  ASSERT_GE(lang, 0);
  EXPECT_LT(lang, away);
  EXPECT_EQ(recorder.IndexOf(SendType::SetGuide), start + 1);
  EXPECT_EQ(recorder.Count(SendType::SaveGame), 0);
}

TEST(LaunchTest, FocusLossStampsAnnouncesSaveGameThenFlushesOnceAndRegainingSavesNothing) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  const auto file = dir / "prefs.json";
  SaveGameProbe probe{file};
  Send::RegisterMsg(SendType::SaveGame, &probe, &SaveGameProbe::OnSaveGame);
  LocalSave::SetInt("probe.before", 7);
  game.Clock().AdvanceSeconds(100);  // so the pause stamp differs from the start-up's
  const std::uint64_t generation = Generation(file);
  test::BusRecorder recorder;

  game.GetEngine().SetFocus(false);
  const std::string stamp = std::to_string(TimeMgr::GetTimeStamp(true));
  // The stamp is taken before SaveGame, whose handlers write before the one flush.
  EXPECT_EQ(probe.offlineStampInMemory, std::vector<std::string>{stamp});
  EXPECT_EQ(probe.generationOnDisk, std::vector<std::uint64_t>{generation}) << "nothing flushed before SaveGame";
  EXPECT_EQ(Generation(file), generation + 1) << "one flush";
  EXPECT_EQ(OnDiskInt(file, "probe.before"), 7);
  EXPECT_EQ(OnDiskInt(file, "probe.during"), 1);
  EXPECT_EQ(OnDiskString(file, "OfflineDate"), stamp);
  ASSERT_EQ(recorder.Count(SendType::SaveGame), 1);
  const auto& save = recorder.Messages()[recorder.IndexOf(SendType::SaveGame)];
  EXPECT_TRUE(save.payload.empty());
  EXPECT_FALSE(save.noArray) << "the shared empty payload, not no array";
  EXPECT_EQ(recorder.Count(SendType::MinusOfflineTime), 0) << "losing focus only stamps the time";

  recorder.Clear();
  LocalSave::SetInt("probe.before", 8);
  game.Clock().AdvanceSeconds(10);
  game.GetEngine().SetFocus(true);
  EXPECT_EQ(probe.generationOnDisk.size(), 1u);
  EXPECT_EQ(OnDiskInt(file, "probe.before"), 7);
  // Regaining focus runs only the offline bookkeeping: the return is counted.
  EXPECT_EQ(recorder.Types(), std::vector<SendType>{SendType::MinusOfflineTime});
  Send::UnregisterMsg(SendType::SaveGame, &probe, &SaveGameProbe::OnSaveGame);
}

TEST(LaunchTest, QuitStampsAnnouncesSaveGameFlushesOnceAndSurvivesARestart) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  const auto file = dir / "prefs.json";
  SaveGameProbe probe{file};
  Send::RegisterMsg(SendType::SaveGame, &probe, &SaveGameProbe::OnSaveGame);
  LocalSave::SetInt("probe.before", 3);
  game.Clock().AdvanceSeconds(100);
  const std::uint64_t generation = Generation(file);
  game.GetEngine().Quit();
  const std::string stamp = std::to_string(TimeMgr::GetTimeStamp(true));
  EXPECT_EQ(probe.offlineStampInMemory, std::vector<std::string>{stamp});
  EXPECT_EQ(Generation(file), generation + 1);
  EXPECT_EQ(OnDiskString(file, "OfflineDate"), stamp);
  EXPECT_EQ(OnDiskInt(file, "probe.during"), 1);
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
