#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/run/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "game/BattleMgr.h"
#include "game/GameStateMgr.h"
#include "game/core/Singleton.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/WindowComponents.h"
#include "game/ui/WindowMgr.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/game/BusRecorder.h"

namespace reaper::statetest {
namespace {

// Windows of group 0 (none), 3 and 5: a state switch closes groups 0 to 4 only.
class UngroupedWindow final : public BaseWindowWrapper<UngroupedWindow> {
  REAPER_COMPONENT(UngroupedWindow)
};
class GroupThreeWindow final : public BaseWindowWrapper<GroupThreeWindow> {
  REAPER_COMPONENT(GroupThreeWindow)
};
class GroupFiveWindow final : public BaseWindowWrapper<GroupFiveWindow> {
  REAPER_COMPONENT(GroupFiveWindow)
};

void WriteWindowAsset(const std::filesystem::path& uiDir, const std::string& name, int group) {
  nlohmann::json rect = {
      {"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
  nlohmann::json asset = {{"name", name},
                          {"layer", "UI"},
                          {"components", {rect, {{"type", "WindowInfo"}, {"group", group}}, {{"type", name}}}},
                          {"children", {{{"name", "Root"}, {"layer", "UI"}, {"components", {rect}}}}}};
  std::ofstream(uiDir / ("Win_" + name + ".json")) << asset.dump(1);
}

class GameStateMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shipped root, loading and main windows, with three test windows beside them.
    std::filesystem::create_directories(assets / "ui");
    std::filesystem::copy(std::filesystem::path(REAPER_ASSETS_DIR) / "ui", assets / "ui",
                          std::filesystem::copy_options::recursive);
    WriteWindowAsset(assets / "ui", "UngroupedWindow", 0);
    WriteWindowAsset(assets / "ui", "GroupThreeWindow", 3);
    WriteWindowAsset(assets / "ui", "GroupFiveWindow", 5);
    Resources::SetRoot(assets.Path());
    RegisterWindowComponents();
    ComponentRegistry::Register<UngroupedWindow>();
    ComponentRegistry::Register<GroupThreeWindow>();
    ComponentRegistry::Register<GroupFiveWindow>();
  }
  void TearDown() override {
    SingletonRegistry::DestroyAllForTests();
    Resources::SetRoot(REAPER_ASSETS_DIR);
  }

  static std::vector<std::string> Open() { return WindowMgr::Instance().openList; }
  static void OpenExtras() {
    WindowMgr::Instance().OpenWindow<UngroupedWindow>();
    WindowMgr::Instance().OpenWindow<GroupThreeWindow>();
    WindowMgr::Instance().OpenWindow<GroupFiveWindow>();
  }

  test::TempDir assets;
  Engine engine;
  TweenManager tweens{&engine};
};

TEST_F(GameStateMgrTest, EachSwitchClosesGroupsZeroToFourAndOpensTheStatesWindow) {
  using Names = std::vector<std::string>;
  struct Row {
    GameState to;
    Names openAfter;        // with the three extra windows open before the switch
    const char* errorLine;  // nullptr: no error
  };
  const Row rows[] = {
      {GameState::Loading, {"GroupFiveWindow", "LoadingWindow"}, nullptr},
      {GameState::Main, {"GroupFiveWindow", "MainWindow"}, nullptr},
      // The same state again complains, and still closes and reopens.
      {GameState::Main, {"GroupFiveWindow", "MainWindow"}, "The Same State, Please Check Code"},
      // The battle and game-over windows belong to template modules that are not built.
      {GameState::GameOver, {"GroupFiveWindow"}, nullptr},
      {GameState::None, {"GroupFiveWindow"}, nullptr},
      // A value without a member name: the windows are closed already and none opens.
      {static_cast<GameState>(7), {"GroupFiveWindow"}, "Undefined:7"},
  };
  GameStateMgr& states = GameStateMgr::Instance();
  GameState before = states.curState;
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.to));
    OpenExtras();
    test::LogCapture log;
    states.SwitchState(row.to);
    EXPECT_EQ(Open(), row.openAfter);
    EXPECT_EQ(states.curState, row.to);
    EXPECT_EQ(states.preState, before);
    if (row.errorLine) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, row.errorLine)) << log.Dump();
      EXPECT_EQ(log.ErrorCount(), 1) << log.Dump();
    } else {
      EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
    }
    before = row.to;
  }
}

TEST_F(GameStateMgrTest, TheBattleStateStartsTheBattle) {
  test::BusRecorder recorder;
  OpenExtras();
  GameStateMgr::Instance().SwitchState(GameState::Battle);
  // The fresh store runs the tutorial, whose pointer window opens with the battle.
  EXPECT_EQ(Open(), (std::vector<std::string>{"GroupFiveWindow", "GuideWindow"}));
  EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
  EXPECT_EQ(recorder.Count(SendType::StartBattle), 1);
}

}  // namespace
}  // namespace reaper::statetest
