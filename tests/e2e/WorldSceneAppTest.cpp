#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/AppRun.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

using test::ReadText;
using test::RunReaperRow;
using test::ShellQuote;

// Every object name in a scene dump, and the texts of the objects called `textOf`.
struct Dump {
  std::multiset<std::string> names;
  std::multiset<std::string> texts;
};

void Walk(const nlohmann::json& node, const std::string& textOwner, Dump& out) {
  out.names.insert(node.at("name").get<std::string>());
  const std::string path = node.at("path").get<std::string>();
  if (path.size() >= textOwner.size() && path.compare(path.size() - textOwner.size(), textOwner.size(), textOwner) == 0)
    for (const auto& t : node.value("texts", nlohmann::json::array())) out.texts.insert(t.get<std::string>());
  for (const auto& c : node.value("children", nlohmann::json::array())) Walk(c, textOwner, out);
}

Dump ReadDump(const std::filesystem::path& file, const std::string& textOwner = "grave_01(Clone)/Add/txtCoin") {
  Dump d;
  const nlohmann::json j = nlohmann::json::parse(ReadText(file));
  for (const auto& root : j.at("roots")) Walk(root, textOwner, d);
  return d;
}

std::string Grave(int n) { return std::string("grave_") + (n < 10 ? "0" : "") + std::to_string(n) + "(Clone)"; }

// The scene dump lets a tester see the world without a screen: a new game has
// the world, the first grave only, the submit point, the bat and the build
// panel; the late store has all ten graves and five pairs of houses.
TEST(WorldSceneAppTest, SceneDumpListsTheWorldOfANewGameAndOfTheLateStore) {
  test::TempDir fresh, late, files;
  const auto run = RunReaperRow("--headless --seconds 3 --save-dir " + ShellQuote(fresh.Path()) + " --dump-scene " +
                                ShellQuote((files / "new.json").string()));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const Dump d = ReadDump(files / "new.json");
  for (const char* name : {"World1(Clone)", "grave_01(Clone)", "SubmitPoint", "BuildUI"})
    EXPECT_EQ(d.names.count(name), 1u) << name;
  EXPECT_GE(d.names.count("Bat"), 1u) << "the bat (whose model is called Bat too)";
  EXPECT_EQ(d.names.count(Grave(2)), 0u);
  EXPECT_EQ(d.texts.count("Free"), 1u) << "the first grave's price label";
  // The tutorial runs: its first caption shows under the guide window.
  const Dump caption = ReadDump(files / "new.json", "Win_GuideWindow/Root/Caption/txtCaption");
  EXPECT_EQ(caption.texts.count("Build a house: people will move in"), 1u);

  const auto lateRun = RunReaperRow("--headless --seconds 3 --preset late --save-dir " + ShellQuote(late.Path()) +
                                    " --dump-scene " + ShellQuote((files / "late.json").string()));
  ASSERT_EQ(lateRun.exitCode, 0) << lateRun.out;
  const Dump l = ReadDump(files / "late.json");
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(l.names.count(Grave(n)), 1u) << n;
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(l.names.count("build_0" + std::to_string(n) + "(Clone)"), 2u) << n;
}

// A prepared store only starts a folder that holds none: with a store there
// the run is refused and the store is left byte for byte as it was.
TEST(WorldSceneAppTest, PresetRefusesAFolderThatHoldsAStore) {
  test::TempDir dir;
  ASSERT_EQ(RunReaperRow("--headless --seconds 1 --preset loop --save-dir " + ShellQuote(dir.Path())).exitCode, 0);
  const std::string before = ReadText(dir / "prefs.json");
  ASSERT_FALSE(before.empty());
  EXPECT_NE(before.find("Grave_1_0_UNLOCK_STATE"), std::string::npos);
  const auto again = RunReaperRow("--headless --seconds 1 --preset late --save-dir " + ShellQuote(dir.Path()));
  EXPECT_EQ(again.exitCode, 2) << again.out;
  EXPECT_NE(again.out.find("already holds a store"), std::string::npos) << again.out;
  EXPECT_EQ(ReadText(dir / "prefs.json"), before);

  test::TempDir other;
  const auto unknown = RunReaperRow("--headless --seconds 1 --preset early --save-dir " + ShellQuote(other.Path()));
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.out.find("loop, late"), std::string::npos) << unknown.out;
  EXPECT_FALSE(std::filesystem::exists(other / "prefs.json"));
  EXPECT_EQ(RunReaperRow("--headless --dump-scene x.json --save-dir " + ShellQuote(other.Path())).exitCode, 2);
}

// An assets folder like the game's with some files left out (symbolic links
// to everything else).
void LinkAssetsWithout(const std::filesystem::path& from, const std::filesystem::path& to,
                       const std::set<std::string>& left) {
  std::filesystem::create_directories(to);
  for (const auto& e : std::filesystem::directory_iterator(from)) {
    const std::string rel = std::filesystem::relative(e.path(), REAPER_ASSETS_DIR).generic_string();
    if (left.count(rel)) continue;
    bool holdsLeftOut = false;
    for (const std::string& l : left) holdsLeftOut = holdsLeftOut || l.rfind(rel + "/", 0) == 0;
    if (holdsLeftOut)
      LinkAssetsWithout(e.path(), to / e.path().filename(), left);
    else
      std::filesystem::create_directory_symlink(e.path(), to / e.path().filename());
  }
}

// A grave template that is missing is logged with its path and the game
// goes on without it; the current world's own template missing stops the
// start with exit code 6, as damaged tables do, before anything is saved.
TEST(WorldSceneAppTest, MissingWorldOrGraveTemplatesAreLoggedAndTheGamePlaysOn) {
  struct Case {
    const char* leftOut;
    const char* preset;
    const char* logged;
    int exitCode;
  };
  for (const Case& c :
       {Case{"Prefab/World", "", "the scene of the current world 1 is missing", 6},
        Case{"Prefab/World/World3.json", "--preset late-3 ", "the scene of the current world 3 is missing", 6},
        Case{"Prefab/World/World3.json", "--preset late-2 ", "navigation mesh loaded from Nav/World2", 0},
        Case{"Prefab/Grave/grave_02.json", "--preset loop ", "Prefab/Grave/grave_02", 0}}) {
    SCOPED_TRACE(std::string(c.leftOut) + " " + c.preset);
    test::TempDir assets, save, files;
    LinkAssetsWithout(REAPER_ASSETS_DIR, assets.Path() / "assets", {c.leftOut});
    const auto run = RunReaperRow(std::string("--headless --seconds 2 ") + c.preset + "--assets " +
                                  ShellQuote((assets / "assets").string()) + " --save-dir " + ShellQuote(save.Path()) +
                                  " --dump-scene " + ShellQuote((files / "scene.json").string()));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_NE((run.out + ReadText(save / "reaper-row.log")).find(c.logged), std::string::npos) << run.out;
    if (std::string(c.leftOut) != "Prefab/Grave/grave_02.json") continue;
    const Dump d = ReadDump(files / "scene.json");
    EXPECT_EQ(d.names.count(Grave(2)), 0u);
  }
}

// --open-window puts a window on the screen of a run, for pictures and dumps;
// a name that is no window is logged and the game plays on.
TEST(WorldSceneAppTest, OpenWindowOpensItOverTheRunningGame) {
  test::TempDir dir, files;
  const auto run = RunReaperRow("--headless --seconds 1 --preset loop --open-window SettingsWindow:2000 --save-dir " +
                                ShellQuote(dir.Path()) + " --dump-scene " + ShellQuote((files / "s.json").string()));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Opened after the first frame, the statistics have counted that frame.
  const Dump d =
      ReadDump(files / "s.json", "Win_SettingsWindow/Root/BG/Scroll/Content/secStatistics/rowStatTime/txtStatTime");
  EXPECT_EQ(d.texts.count("0:00:00"), 1u);

  test::TempDir other;
  const auto wrong =
      RunReaperRow("--headless --seconds 1 --open-window Nowhere --save-dir " + ShellQuote(other.Path()));
  EXPECT_EQ(wrong.exitCode, 0) << wrong.out;
  EXPECT_NE(ReadText(other / "reaper-row.log").find("--open-window: there is no window \"Nowhere\""),
            std::string::npos);
}

}  // namespace
}  // namespace reaper
