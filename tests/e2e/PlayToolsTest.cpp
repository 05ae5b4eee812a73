#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "support/AppRun.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

using test::ReadText;
using test::RunReaperRow;
using test::ShellQuote;
namespace fs = std::filesystem;

// "state at 3s: hash 0123..." lines of a log, in order.
std::vector<std::string> StateLines(const std::string& log) {
  // Returns whole matches, each from "state at" to the end of its line, so comparing two lists
  // compares second, hash and gold together. Log lines of other kinds are ignored.
  std::vector<std::string> out;
  static const std::regex line("state at [0-9]+s: hash [0-9a-f]+ gold [^\n]*");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // The search resumes one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Lets the program print its own store, so tests compare keys and values as text without knowing
// the file format.
std::string Dump(const test::TempDir& dir) {
  return RunReaperRow("--dump-prefs --save-dir " + ShellQuote(dir.Path())).out;
}

// The spaces at both ends let it be joined directly between other options.
const std::string kClock = " --clock-start 1800000000 --seed 5 ";

// Six seconds of a new game played headless into the recording `rec`; the exit code.
int RecordSixSeconds(const test::TempDir& played, const std::string& rec) {
  return RunReaperRow("--headless --seconds 6" + kClock + "--save-dir " + ShellQuote(played.Path()) + " --record " +
                      ShellQuote(rec))
      .exitCode;
}

TEST(PlayToolsTest, AnOffscreenRecordingReplaysHeadlessWithTheSameHashesAndStore) {
  // The replay gets a directory of its own, because --replay refuses one that already holds a
  // store.
  test::TempDir played, replayed, files;
  const std::string rec = (files / "run.rec").string();
  // A small surface keeps the software renderer quick; on a new save the
  // tutorial gives the autoplay something to tap at once.
  const auto run = RunReaperRow("--offscreen --size 300x534 --autoplay --seconds 8" + kClock + "--save-dir " +
                                    ShellQuote(played.Path()) + " --record " + ShellQuote(rec),
                                "REAPER_ADS=instant");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string recording = ReadText(rec);
  EXPECT_GE(Count(recording, " down 0 "), 2) << "the autoplay's taps are recorded";
  // Every press has its release; an unmatched one would mean a tap was recorded only in part.
  EXPECT_EQ(Count(recording, " down 0 "), Count(recording, " up 0 "));
  // The replay must not lean on the environment: the recording carries the settings.
  const auto replay =
      RunReaperRow("--replay " + ShellQuote(rec) + " --save-dir " + ShellQuote(replayed.Path()), "REAPER_ADS=absent");
  EXPECT_EQ(replay.exitCode, 0) << replay.out;
  EXPECT_NE(replay.out.find("replay matches the recording: 8 game seconds"), std::string::npos) << replay.out;
  const auto recorded = StateLines(ReadText(played / "reaper-row.log"));
  // One line per game second. Without this count, two empty lists would pass the comparison below.
  EXPECT_EQ(recorded.size(), 8u);
  EXPECT_EQ(StateLines(ReadText(replayed / "reaper-row.log")), recorded);
  EXPECT_EQ(Dump(replayed), Dump(played));
}

// Headless frames skip what only shows in pixels (model poses, particle
// motion, trails, labels turned to the camera). The late graveyard played
// drawn (reapers killing, ghosts made by the death clips' events, doors
// swinging, effects recycled when their particles die) and its recording
// replayed headless must agree on the game's state in every second.
TEST(PlayToolsTest, TheLateGameDrawnAndReplayedHeadlessHasTheSameHashes) {
  test::TempDir played, replayed, files;
  const std::string rec = (files / "late.rec").string();
  const fs::path scene = files / "scene.json";
  const auto run = RunReaperRow("--offscreen --size 240x427 --preset late --autoplay --seconds 10" + kClock +
                                    "--save-dir " + ShellQuote(played.Path()) + " --record " + ShellQuote(rec) +
                                    " --dump-scene " + ShellQuote(scene.string()),
                                "REAPER_ADS=instant");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Ghosts out in the world: reapers killed and the death clips' events made them.
  int ghosts = 0;
  const std::function<void(const nlohmann::json&)> count = [&](const nlohmann::json& node) {
    const auto& kinds = node.value("components", nlohmann::json::array());
    if (node.value("activeInHierarchy", false) && std::find(kinds.begin(), kinds.end(), "GhostProxy") != kinds.end())
      ++ghosts;
    for (const auto& child : node.value("children", nlohmann::json::array())) count(child);
  };
  const nlohmann::json dump = nlohmann::json::parse(ReadText(scene));
  for (const auto& root : dump.at("roots")) count(root);
  EXPECT_GE(ghosts, 3);
  const auto recorded = StateLines(ReadText(played / "reaper-row.log"));
  ASSERT_EQ(recorded.size(), 10u);
  const auto replay = RunReaperRow("--replay " + ShellQuote(rec) + " --save-dir " + ShellQuote(replayed.Path()));
  EXPECT_EQ(replay.exitCode, 0) << replay.out;
  EXPECT_NE(replay.out.find("replay matches the recording: 10 game seconds"), std::string::npos) << replay.out;
  EXPECT_EQ(StateLines(ReadText(replayed / "reaper-row.log")), recorded);
}

TEST(PlayToolsTest, AChangedRecordingSaysWhereItFirstDiffers) {
  test::TempDir played, files;
  const std::string rec = (files / "run.rec").string();
  ASSERT_EQ(RecordSixSeconds(played, rec), 0);
  const std::string original = ReadText(rec);
  struct Case {
    const char* name;
    std::regex edit;
    const char* with;
    const char* says;
  };
  const Case cases[] = {
      {"a hash", std::regex("\nh 4 [0-9a-f]+\n"), "\nh 4 0000000000000001\n", "first at game second 4"},
      {"the start store", std::regex("\nclock ([0-9]+)\n"), "\nclock $1\np Gold\tstring\t12.5\n",
       "first at game second 1"},
      {"the end store", std::regex("\ns OfflineDate[^\n]*\n"), "\n", "the final store differs"},
      {"a hash left out", std::regex("\nh 3 [0-9a-f]+\n"), "\n",
       "first at game second 3: the recording has no hash for it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string changed = std::regex_replace(original, c.edit, c.with, std::regex_constants::format_first_only);
    ASSERT_NE(changed, original);
    const auto file = files / "changed.rec";
    std::ofstream(file, std::ios::trunc) << changed;
    test::TempDir replayed;
    const auto replay = RunReaperRow("--replay " + ShellQuote(file) + " --save-dir " + ShellQuote(replayed.Path()));
    EXPECT_EQ(replay.exitCode, 3) << replay.out;
    EXPECT_NE(replay.out.find(c.says), std::string::npos) << replay.out;
  }
}

TEST(PlayToolsTest, BadRecordingsAndPlayOptionsAreRefused) {
  test::TempDir dir, files;
  const auto cut = files / "cut.rec";
  std::ofstream(cut) << "reaper-row-recording 2\nseed 1\nf 0 0.0166666675 1\n";
  const auto negative = files / "negative.rec";
  std::ofstream(negative) << "reaper-row-recording 2\nseed -1\nquit 1 0\n";
  const auto alien = files / "alien.rec";
  std::ofstream(alien) << "{\"not\": \"a recording\"}\n";
  std::ofstream(dir / "prefs.json") << "{}";
  struct Case {
    std::string args;
    const char* says;
  };
  const std::string save = " --save-dir " + ShellQuote((files / "fresh").string());
  const Case cases[] = {
      {"--replay " + ShellQuote(cut) + save, "the run did not end"},
      {"--replay " + ShellQuote(alien) + save, "not a reaper-row recording"},
      {"--replay " + ShellQuote(cut), "--replay needs --save-dir"},
      {"--replay " + ShellQuote(cut) + " --save-dir " + ShellQuote(dir.Path()), "exists: give a --save-dir"},
      {"--replay " + ShellQuote(negative) + save, "negative.rec:2: seed \"-1\" is not a whole number"},
      {"--replay " + ShellQuote(cut) + " --seconds 3" + save, "--replay takes its frames"},
      // The recording's seed and size would be used all the same.
      {"--replay " + ShellQuote(cut) + " --seed 3" + save, "from the recording: drop --seed"},
      {"--replay " + ShellQuote(cut) + " --size 300x534" + save, "from the recording: drop --size"},
      {"--replay " + ShellQuote(cut) + " --seed 3 --clock-start 5" + save, "drop --seed, --clock-start"},
      {"--autoplay --seconds 3", "--autoplay needs --save-dir"},
      {"--report " + ShellQuote(files.Path()) + save, "--report needs --autoplay"},
      {"--restart-every 0 --autoplay" + save, "shorter than 0.1"},
      {"--clock-start -5" + save, "is not a number"},
      {"--autoplay=fast" + save, "is not a profile (ads, noads, casual)"},
      {"--autoplay=" + save, "is not a profile"},
      {"--autoplay=casual --away 60" + save, "takes no --restart-every or --away"},
      {"--autoplay=casual --restart-every 5" + save, "takes no --restart-every or --away"},
  };
  for (const Case& c : cases) {
    const auto r = RunReaperRow(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST(PlayToolsTest, ARecordingWhoseLastFramesWereCutIsRefusedSayingWhere) {
  test::TempDir played, files;
  const std::string rec = (files / "run.rec").string();
  ASSERT_EQ(RecordSixSeconds(played, rec), 0);
  // The last half second of frames (and what they fed) goes; the hashes up to
  // second 5, the quit line and the final store stay, so the final store
  // still matches what a replay of the shorter run would leave.
  std::istringstream in(ReadText(rec));
  std::string kept, line;
  const std::regex late("[fe] (3[3-5][0-9]) .*");
  std::smatch m;
  int cut = 0;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, late) && std::stoi(m[1]) >= 330) {
      ++cut;
      continue;
    }
    if (line.rfind("h 6 ", 0) == 0) continue;
    kept += line + "\n";
  }
  ASSERT_EQ(cut, 30);
  const auto file = files / "cut.rec";
  std::ofstream(file) << kept;
  test::TempDir replayed;
  const auto replay = RunReaperRow("--replay " + ShellQuote(file) + " --save-dir " + ShellQuote(replayed.Path()));
  EXPECT_EQ(replay.exitCode, 2) << replay.out;
  EXPECT_NE(replay.out.find("the recording's frames stop after frame 330 (game second 5), but the run quit after 360 "
                            "frames: its last frames were cut"),
            std::string::npos)
      << replay.out;
  EXPECT_FALSE(fs::exists(replayed / "prefs.json")) << "nothing was played";
}

TEST(PlayToolsTest, AReplayStoppedBeforeTheRecordingEndsSaysAtWhichSecondAndWhy) {
  test::TempDir played, files;
  const std::string rec = (files / "run.rec").string();
  ASSERT_EQ(RunReaperRow("--headless --seconds 1200" + kClock + "--save-dir " + ShellQuote(played.Path()) +
                         " --record " + ShellQuote(rec))
                .exitCode,
            0);
  // Stopped once the replay is under way, long before its twenty game minutes.
  test::TempDir replayed;
  const std::string log = (replayed / "reaper-row.log").string();
  const std::string cmd = ShellQuote(REAPER_APP_PATH) + " --assets " + ShellQuote(REAPER_ASSETS_DIR) + " --replay " +
                          ShellQuote(rec) + " --save-dir " + ShellQuote(replayed.Path()) +
                          " >/dev/null 2>&1 & pid=$!; for i in $(seq 600); do grep -q 'state at 1s' " +
                          ShellQuote(log) + " 2>/dev/null && break; sleep 0.05; done; kill -TERM $pid; wait $pid";
  const int status = std::system(("bash -c " + ShellQuote(cmd)).c_str());
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 3);
  const std::string text = ReadText(log);
  static const std::regex says(
      "replay stopped at game second ([0-9]+), after frame ([0-9]+) of the recording's 72000: a stop signal");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, says)) << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
  EXPECT_GE(std::stoi(m[1]), 1);
  EXPECT_LT(std::stoi(m[1]), 1200);
  EXPECT_EQ(text.find("recorded 0000000000000000"), std::string::npos);
}

// A replay feeds the recorded focus changes to the game: losing the focus
// stamps the time, winning it back counts the time away.
TEST(PlayToolsTest, AReplayGivesTheGameTheRecordedFocusChanges) {
  test::TempDir played, files;
  const std::string rec = (files / "run.rec").string();
  ASSERT_EQ(RecordSixSeconds(played, rec), 0);
  const std::string original = ReadText(rec);
  EXPECT_EQ(Count(original, " focus "), 0) << "a headless run keeps the focus";
  // Away from the end of second 1 to the start of second 4 (the clock moves with game time).
  std::string edited = std::regex_replace(original, std::regex("\nf 60 "), "\ne 60 focus 0\nf 60 ");
  edited = std::regex_replace(edited, std::regex("\nf 240 "), "\ne 240 focus 1\nf 240 ");
  ASSERT_EQ(Count(edited, " focus "), 2);
  const auto file = files / "focus.rec";
  std::ofstream(file) << edited;
  test::TempDir replayed;
  RunReaperRow("--replay " + ShellQuote(file) + " --save-dir " + ShellQuote(replayed.Path()));
  EXPECT_NE(ReadText(replayed / "reaper-row.log").find("OffTime :3"), std::string::npos);
  EXPECT_EQ(ReadText(played / "reaper-row.log").find("OffTime :3"), std::string::npos);
}

TEST(PlayToolsTest, FromANewSaveTheAutoplayTapsThroughTheTutorialWithinTenGameMinutes) {
  test::TempDir dir;
  // Three game minutes, well inside the ten the tutorial may take (it needs
  // about one: the first house builds for 30 s), and a quick run.
  const auto run = RunReaperRow("--headless --autoplay --seconds 180" + kClock + "--save-dir " + ShellQuote(dir.Path()),
                                "REAPER_ADS=instant");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string dump = Dump(dir);
  EXPECT_NE(dump.find("CUR_GUIDE\tstring\tFinishGuide\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("IS_GUIDE\tint\t0\n"), std::string::npos) << dump;
  // Each step is ended by what it asks for: a tap where the pointer points,
  // or waiting while the camera shows something.
  const std::string log = ReadText(dir / "reaper-row.log");
  EXPECT_EQ(Count(log, "[error]"), 0) << log;
  struct Step {
    const char* name;
    const char* endedBy;
  };
  const Step steps[] = {{"StartGuide", "tap "},     {"ClickHouseUnlock", "tap "}, {"ClickHouseBuild", "tap "},
                        {"LookAtGrave", "a wait "}, {"ClickGrave", "tap "},       {"ClickUnlockGrave", "tap "},
                        {"ClickUpgrade", "tap "},   {"UpgradeHire", "tap "},      {"LookAtDeath", "a wait "},
                        {"LookAtGhost", "a wait "}, {"LookAtGround", "a wait "},  {"ClickPeople", "tap "}};
  std::size_t from = 0;
  for (const Step& step : steps) {
    const std::string line = std::string("autoplay: tutorial step ") + step.name + " ended by " + step.endedBy;
    const auto at = log.find(line, from);
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) from = at;
  }
}

TEST(PlayToolsTest, WithoutAdvertisementsTheNoadsPlayerClosesOffersAndKeepsBuyingGraves) {
  // With no advertisement to be had, a player that tapped an offer's collect
  // button over and over bought nothing for hours; this one closes such
  // windows and buys graves 2 and 3 within eleven minutes (grave 3 comes at
  // 9.5 with this seed; the whole row takes a release-build run:
  // scripts/ads-compare 3).
  test::TempDir dir;
  const auto run = RunReaperRow("--headless --autoplay=noads --seconds 660 --seed 1 --clock-start 1800000000" +
                                    std::string(" --save-dir ") + ShellQuote(dir.Path()) + " --report " +
                                    ShellQuote((dir / "report").string()),
                                "REAPER_ADS=absent");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string milestones = ReadText(dir / "report" / "milestones.csv");
  for (const char* grave : {"grave 1 unlocked", "grave 2 unlocked", "grave 3 unlocked"})
    EXPECT_NE(milestones.find(grave), std::string::npos) << grave << "\n" << milestones;
  const std::string log = ReadText(dir / "reaper-row.log");
  EXPECT_EQ(Count(log, "[error]"), 0) << log;
  for (const char* adTap : {"through its advertisement", "open the flying offer", "the bat's offer", "skip the build"})
    EXPECT_EQ(Count(log, adTap), 0) << adTap;
}

TEST(PlayToolsTest, TheCasualPlayerComesBackAfterEightHoursEveryTenGameMinutes) {
  test::TempDir dir;
  const auto run = RunReaperRow(
      "--headless --autoplay=casual --preset loop --seconds 605" + kClock + "--save-dir " + ShellQuote(dir.Path()),
      "REAPER_ADS=instant");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string log = ReadText(dir / "reaper-row.log");
  EXPECT_EQ(Count(log, "reaper-row 0"), 2) << log;
  EXPECT_EQ(Count(log, "autoplay: quitting for a restart after 10.0"), 1);
  EXPECT_EQ(Count(log, "[error]"), 0) << log;
  std::smatch at;
  const std::string dump = Dump(dir);
  ASSERT_TRUE(std::regex_search(dump, at, std::regex("OfflineDate\tstring\t([0-9]+)"))) << dump;
  EXPECT_NEAR(std::stod(at[1].str()), 1800000000.0 + 605.0 + 28800.0, 1.0);
}

TEST(PlayToolsTest, AutoplayRestartsThroughTheStoreAndReportsTheWholeRun) {
  test::TempDir first, second;
  // The interval is in minutes: 0.5 is 30 s, so 90 s of play make three sessions with two restarts
  // between them.
  const auto play = [&](const test::TempDir& dir) {
    return RunReaperRow("--headless --autoplay --preset loop --seconds 90 --restart-every 0.5 --away 400" + kClock +
                            "--save-dir " + ShellQuote(dir.Path()) + " --report " +
                            ShellQuote((dir / "report").string()),
                        "REAPER_ADS=instant");
  };
  const auto run = play(first);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string log = ReadText(first / "reaper-row.log");
  EXPECT_EQ(Count(log, "reaper-row 0"), 3) << log;  // three sessions started
  EXPECT_EQ(Count(log, "autoplay: quitting for a restart"), 2);
  EXPECT_EQ(Count(log, "[error]"), 0) << log;
  EXPECT_GE(Count(log, "autoplay: at "), 3) << "the autoplay played";
  // Ninety seconds of play and two times away of 400 s on the clock the last session saved.
  const std::string dump = Dump(first);
  // The match holds iterators into dump, not copies, so dump must be a named string that outlives
  // it.
  const std::smatch at = [&] {
    std::smatch m;
    std::regex_search(dump, m, std::regex("OfflineDate\tstring\t([0-9]+)"));
    return m;
  }();
  ASSERT_FALSE(at.empty()) << dump;
  // 1800000000 + 90 + 800 gives 1800000890, with a second of tolerance.
  EXPECT_NEAR(std::stod(at[1].str()), 1800000000.0 + 90.0 + 2 * 400.0, 1.0);

  // The report reads as one run across the restarts: a sample every 10 s.
  std::istringstream economy(ReadText(first / "report" / "economy.csv"));
  std::string row;
  std::getline(economy, row);
  EXPECT_EQ(row, "seconds,gold,income_per_second,earned_per_second");
  double expected = 0.0;
  while (std::getline(economy, row)) {
    // stod stops at the first comma and so reads just the seconds column; the line after next
    // skips past that comma to read gold the same way.
    EXPECT_NEAR(std::stod(row), expected, 0.05) << row;
    const double gold = std::stod(row.substr(row.find(',') + 1));
    EXPECT_TRUE(std::isfinite(gold) && gold >= 0.0) << row;
    expected += 10.0;
  }
  // Samples at 0, 10 and so on up to 90 make ten rows and leave expected at 100. An empty or
  // shortened file would get through the loop but fails here.
  EXPECT_NEAR(expected, 100.0, 0.05);
  // rfind from position 0 can match only at the very start, so this tests that the file begins
  // with the header.
  EXPECT_EQ(ReadText(first / "report" / "milestones.csv").rfind("seconds,milestone,gold\n", 0), 0u);
  std::string error;
  const auto chart = Bitmap::LoadPng(first / "report" / "income.png", error);
  ASSERT_TRUE(chart) << error;
  EXPECT_GT(chart->width, 0);

  // Same seed, same clock: the same run, second by second.
  ASSERT_EQ(play(second).exitCode, 0);
  EXPECT_EQ(StateLines(ReadText(second / "reaper-row.log")), StateLines(log));
  EXPECT_EQ(ReadText(second / "report" / "milestones.csv"), ReadText(first / "report" / "milestones.csv"));
}

}  // namespace
}  // namespace reaper
