#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "support/AppRun.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

using RunResult = test::AppRunResult;

RunResult RunApp(const std::string& args) { return test::RunReaperRow(args); }
std::string Quote(const std::string& s) { return test::ShellQuote(s); }
std::string ReadFile(const std::filesystem::path& file) { return test::ReadText(file); }

TEST(AppRunTest, BadCommandLinesExitWithCodeTwoAndSayWhy) {
  struct Case {
    const char* args;
    const char* says;
  };
  for (Case c : {Case{"--frobnicate", "unknown option \"--frobnicate\""}, Case{"--seconds", "--seconds needs"},
                 Case{"--seconds abc", "is not a number of seconds"}, Case{"--seconds -1", "is not a number"},
                 Case{"--seed x1", "is not a whole number"}, Case{"--size 10", "is not WIDTHxHEIGHT"},
                 Case{"--screenshot a.png", "needs --seconds"},
                 Case{"--headless --seconds 1 --screenshot a.png", "--headless renders nothing"},
                 // strtoull skipped the blank and wrapped -5 round to a huge seed.
                 Case{"--seed ' -5'", "is not a whole number"}, Case{"--seed ' 7'", "is not a whole number"},
                 Case{"--size ' 240x240'", "is not WIDTHxHEIGHT"},
                 // Too small for the HUD to be tapped, too large for the GPU.
                 Case{"--size 750x15", "sides from 240 to 8192"}, Case{"--size 239x1334", "sides from 240 to 8192"},
                 Case{"--size 750x8193", "sides from 240 to 8192"}, Case{"--size 0x0", "sides from 240 to 8192"},
                 // Beyond the frame counter: the run would never end.
                 Case{"--seconds 1e300", "is not a number of seconds"},
                 // Numbers are decimal: strtod read this as 16.
                 Case{"--seconds 0x10", "is not a number of seconds"}, Case{"--seconds inf", "is not a number"},
                 Case{"--seconds ' 1'", "is not a number"}, Case{"--seconds 1.2.3", "is not a number"},
                 Case{"--seconds .", "is not a number"},
                 // The folder was left out; the next option is no folder name.
                 Case{"--save-dir --headless", "--save-dir needs a folder, not the option \"--headless\""},
                 Case{"--language klingon", "\"klingon\" is none of the game's languages"},
                 Case{"--language", "--language needs a language code"},
                 Case{"--open-window SettingsWindow:up", "is not a number of canvas units"},
                 Case{"--open-window :100", "needs a window's name"}}) {
    RunResult r = RunApp(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST(AppRunTest, TheLanguageGivenIsStoredAndTheSceneSpeaksIt) {
  test::TempDir dir;
  const std::string folder = " --save-dir " + Quote(dir.Path().string());
  const std::string scene = (dir / "scene.json").string();
  RunResult run = RunApp("--headless --seconds 0.5 --language zh --dump-scene " + Quote(scene) + folder);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string dump = ReadFile(scene);
  EXPECT_NE(dump.find("\"升级\""), std::string::npos);  // the HUD's upgrade button
  EXPECT_EQ(dump.find("\"Upgrade\""), std::string::npos);
  // Later starts keep the stored choice.
  ASSERT_EQ(RunApp("--headless --seconds 0.2" + folder).exitCode, 0);
  RunResult prefs = RunApp("--dump-prefs" + folder);
  EXPECT_NE(prefs.out.find("CurLanguage\tint\t40"), std::string::npos) << prefs.out;
}

TEST(AppRunTest, TheSmallestAndLargestSurfaceSidesAreAccepted) {
  for (const char* size : {"240x8192", "8192x240"}) {
    test::TempDir dir;
    RunResult r =
        RunApp(std::string("--headless --seconds 0.1 --size ") + size + " --save-dir " + Quote(dir.Path().string()));
    EXPECT_EQ(r.exitCode, 0) << size << "\n" << r.out;
  }
}

TEST(AppRunTest, HelpAndVersion) {
  RunResult help = RunApp("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--save-dir DIR"), std::string::npos);
  RunResult version = RunApp("--version");
  EXPECT_EQ(version.exitCode, 0);
  // rfind with start 0 can match only at position 0, so the output has to begin with "reaper-row
  // ".
  EXPECT_EQ(version.out.rfind("reaper-row ", 0), 0u) << version.out;
}

TEST(AppRunTest, HeadlessRunLogsStartUpSavesAndDumpsPrefs) {
  test::TempDir dir;
  RunResult run = RunApp("--headless --seconds 5 --seed 7 --save-dir " + Quote(dir.Path().string()));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string log = ReadFile(dir / "reaper-row.log");
  EXPECT_NE(log.find(" Launch Awake Begin......"), std::string::npos) << log;
  EXPECT_NE(log.find(" OrvFrameWork Version:0.2.7"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));

  // A second process does the reading, so what it prints must have reached the disk during the
  // first run.
  RunResult dump = RunApp("--dump-prefs --save-dir " + Quote(dir.Path().string()));
  ASSERT_EQ(dump.exitCode, 0) << dump.out;
  // One tab-separated line per key, sorted by key.
  std::istringstream lines(dump.out);
  std::string line, previous;
  int count = 0;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    ++count;
    // Two tabs make three fields, such as CUR_GUIDE, string and StartGuide; the text before the
    // first tab is the key.
    ASSERT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    const std::string key = line.substr(0, line.find('\t'));
    // Strictly less, so a repeated key fails as well as a wrong order; and since previous starts
    // empty, so does an empty first key.
    EXPECT_LT(previous, key);
    previous = key;
  }
  // Without this an empty dump would pass, as the loop would have checked nothing.
  EXPECT_GT(count, 0) << dump.out;
}

TEST(AppRunTest, ADamagedStoreIsMovedAsideAndTheGameStillStarts) {
  // Nested this deep, a store overflowed the stack of every start and every
  // dump, before the copy could be moved aside.
  const std::string deep =
      R"({"format":"reaper-row-prefs","version":)" + std::string(50000, '[') + "1" + std::string(50000, ']') + "}";
  struct Case {
    const char* name;
    const char* file;  // written over (or beside) the store of two runs
    std::string text;
  };
  const Case cases[] = {
      {"garbage", "prefs.json", "\x01garbage{{{"},
      {"nested deep", "prefs.json", deep},
      {"an unfinished save nested deep", "prefs.json.tmp", deep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string saveDir = " --save-dir " + Quote(dir.Path().string());
    // A minute apart on the clock, so the second run has a new time stamp to
    // save and the first one's store becomes the backup.
    ASSERT_EQ(RunApp("--headless --seconds 1 --clock-start 1800000000" + saveDir).exitCode, 0);
    ASSERT_EQ(RunApp("--headless --seconds 1 --clock-start 1800000060" + saveDir).exitCode, 0);
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.json.bak"));
    std::ofstream(dir / c.file, std::ios::trunc) << c.text;

    RunResult dump = RunApp("--dump-prefs" + saveDir);
    EXPECT_EQ(dump.exitCode, 0) << dump.out.substr(0, 2000);
    EXPECT_NE(dump.out.find("CUR_GUIDE\tstring\t"), std::string::npos) << dump.out.substr(0, 2000);

    RunResult again = RunApp("--headless --seconds 1" + saveDir);
    ASSERT_EQ(again.exitCode, 0) << again.out.substr(0, 2000);
    bool movedAside = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      if (e.path().filename().string().find("prefs.json.damaged") == 0) movedAside = true;
    // A damaged unfinished save holds nothing worth keeping: it is dropped.
    EXPECT_EQ(movedAside, std::string(c.file) == "prefs.json");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
    EXPECT_NE(ReadFile(dir / "reaper-row.log").find(c.file), std::string::npos);
    EXPECT_NE(RunApp("--dump-prefs" + saveDir).out.find("CUR_GUIDE\tstring\t"), std::string::npos);
  }
}

// A start on a damaged table or main scene could lower or waste progress:
// it stops with code 6 and one line naming the file, before anything is saved.
TEST(AppRunTest, DamagedGameDataStopsTheStartBeforeAnySave) {
  namespace fs = std::filesystem;
  const auto write = [](const char* file, std::string text) {
    return [file, text](const fs::path& assets) { std::ofstream(assets / file, std::ios::trunc) << text; };
  };
  const auto cutInHalf = [](const char* file) {
    return [file](const fs::path& assets) {
      const std::string text = ReadFile(assets / file);
      std::ofstream(assets / file, std::ios::trunc) << text.substr(0, text.size() / 2);
    };
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* says;        // the file and what is wrong with it
    const char* extra = "";  // more options
  };
  const Case cases[] = {
      {"upgrades of junk", write("refdata/upgrade.tsv", "\x13\x7f junk\n\t\t\n?\t%\n"),
       "refdata/upgrade.tsv: no row for the upgrade Hire"},
      {"an upgrade beyond its prices",
       write("refdata/upgrade.tsv",
             "int\tUpgradeType\tstring\tstring\tint\nIndex\tUpgradeType\tIcon\tDesc\tMaxLv\n1\tHire\ti\t{0}\t5\n"
             "2\tSpeed\ti\t{0}\t30\n3\tCapacity\ti\t{0}\t9\n"),
       "refdata/upgrade.tsv: row 4 (Speed) has MaxLv 30"},
      {"levels cut in half", cutInHalf("refdata/product.tsv"), "refdata/product.tsv: no row with Lv "},
      {"levels cut in half, prepared store", cutInHalf("refdata/product.tsv"), "refdata/product.tsv: no row with Lv ",
       "--preset loop"},
      {"four houses", write("refdata/house.tsv", "int\tfloat\nIndex\tUnlockTime\n1\t1\n2\t1\n3\t1\n4\t1\n"),
       "refdata/house.tsv: no row with Index 5"},
      {"a gap in the worlds", write("refdata/world.tsv", "int\tstring\nIndex\tName\n1\tA\n3\tC\n"),
       "refdata/world.tsv: row 4 has Index 3"},
      {"no units", write("refdata/units.tsv", "int\tstring\nUnitsID\tPart\n"), "refdata/units.tsv: no rows"},
      {"no gift tips", [](const fs::path& assets) { fs::remove(assets / "refdata/tipgift.tsv"); },
       "refdata/tipgift.tsv (missing): no rows"},
      {"main scene cut short", cutInHalf("Scene/Main.json"), "Scene/Main.json: the main scene is not a JSON object"},
      {"main scene without its camera", write("Scene/Main.json", R"({"name":"Main Camera"})"),
       "Scene/Main.json: the main scene builds no camera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path assets = dir / "assets";
    fs::copy(REAPER_ASSETS_DIR, assets, fs::copy_options::recursive);
    c.damage(assets);
    const fs::path saves = dir / "saves";
    // The second --assets wins over the repository's.
    RunResult run = RunApp("--assets " + Quote(assets.string()) + " --headless --seconds 2 --save-dir " +
                           Quote(saves.string()) + " " + c.extra);
    EXPECT_EQ(run.exitCode, 6) << run.out;
    const std::string line = std::string("the game's data is damaged: ") + assets.string() + "/" + c.says;
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    EXPECT_NE(ReadFile(saves / "reaper-row.log").find(line), std::string::npos);
    EXPECT_FALSE(fs::exists(saves / "prefs.json"));
  }
}

// Equal snapshots mean that no entry was added, removed or renamed and no file changed its bytes.
// Only one level is read: a subfolder counts by its name, not by what is in it.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    out[e.path().filename().string()] = e.is_regular_file() ? ReadFile(e.path()) : "(folder)";
  return out;
}

TEST(AppRunTest, DumpingThePrefsOnlyReads) {
  test::TempDir dir;
  // A missing folder is an empty store, and stays missing.
  RunResult none = RunApp("--dump-prefs --save-dir " + Quote((dir / "never").string()));
  EXPECT_EQ(none.exitCode, 0) << none.out;
  EXPECT_EQ(none.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir / "never"));

  // Two starts a minute apart on the clock: the second saves a store that
  // differs (its time stamp), so the first one's becomes the backup. Within
  // one wall-clock second the second would have nothing new to write.
  ASSERT_EQ(RunApp("--headless --seconds 1 --clock-start 1800000000 --save-dir " + Quote(dir.Path().string())).exitCode,
            0);
  ASSERT_EQ(RunApp("--headless --seconds 1 --clock-start 1800000060 --save-dir " + Quote(dir.Path().string())).exitCode,
            0);
  ASSERT_TRUE(std::filesystem::exists(dir / "prefs.json.bak"));
  const std::string good = RunApp("--dump-prefs --save-dir " + Quote(dir.Path().string())).out;
  ASSERT_NE(good.find("CUR_GUIDE\tstring\tStartGuide"), std::string::npos) << good;
  std::ofstream(dir / "prefs.json", std::ios::trunc) << "{\"cut short";
  std::ofstream(dir / "prefs.json.tmp") << "half a save";
  const auto before = FolderContents(dir.Path());
  RunResult dump = RunApp("--dump-prefs --save-dir " + Quote(dir.Path().string()));
  EXPECT_EQ(dump.exitCode, 0) << dump.out;
  // It says what a start would load, and shows the backup's keys.
  EXPECT_NE(dump.out.find("would load the backup"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("left it in place"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("CUR_GUIDE\tstring\tStartGuide"), std::string::npos) << dump.out;
  EXPECT_EQ(FolderContents(dir.Path()), before);
}

TEST(AppRunTest, ASaveThatFailsAtQuitExitsWithItsOwnCodeAndSaysWhere) {
  test::TempDir dir;
  ASSERT_EQ(RunApp("--headless --seconds 1 --clock-start 1800000000 --save-dir " + Quote(dir.Path().string())).exitCode,
            0);
  const std::string saved = ReadFile(dir / "prefs.json");
  // The name of the new file is taken by a folder: no save can be written
  // (and a minute later on the clock there is a new time stamp to save).
  std::filesystem::create_directory(dir / "prefs.json.tmp");
  RunResult run = RunApp("--headless --seconds 1 --clock-start 1800000060 --save-dir " + Quote(dir.Path().string()));
  EXPECT_EQ(run.exitCode, 4) << run.out;
  const std::string line = "reaper-row: the game could not be saved in " + dir.Path().string() + ": ";
  EXPECT_NE(run.out.find(line + "cannot create"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(dir / "prefs.json"), saved);

  std::filesystem::remove(dir / "prefs.json.tmp");
  EXPECT_EQ(RunApp("--headless --seconds 1 --save-dir " + Quote(dir.Path().string())).exitCode, 0);
}

// A build older than the store (a cached old site, an old binary) stops at
// start and leaves every copy as it was, instead of starting a new game that
// would save over the newer progress.
TEST(AppRunTest, AStoreFromANewerBuildStopsTheStartAndIsLeftAsItIs) {
  test::TempDir dir;
  // Two starts a minute apart on the clock: the second leaves the first's store as the backup.
  ASSERT_EQ(RunApp("--headless --seconds 1 --clock-start 1800000000 --save-dir " + Quote(dir.Path().string())).exitCode,
            0);
  ASSERT_EQ(RunApp("--headless --seconds 1 --clock-start 1800000060 --save-dir " + Quote(dir.Path().string())).exitCode,
            0);
  ASSERT_TRUE(std::filesystem::exists(dir / "prefs.json.bak"));
  std::string text = ReadFile(dir / "prefs.json");
  const std::size_t at = text.find("\"version\": 1");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, 12, "\"version\": 2");
  std::ofstream(dir / "prefs.json", std::ios::trunc | std::ios::binary) << text;
  const std::string backup = ReadFile(dir / "prefs.json.bak");

  for (const char* args : {"--headless --seconds 1", "--dump-prefs"}) {
    SCOPED_TRACE(args);
    RunResult run = RunApp(std::string(args) + " --save-dir " + Quote(dir.Path().string()));
    EXPECT_EQ(run.exitCode, 4) << run.out;
    EXPECT_NE(run.out.find("was written by a newer version of the game (version 2, this build reads up to version 1)"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(ReadFile(dir / "prefs.json"), text);
    EXPECT_EQ(ReadFile(dir / "prefs.json.bak"), backup);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
}

TEST(AppRunTest, SigintAndSigtermQuitThroughTheSavePath) {
  for (const char* signal : {"TERM", "INT"}) {
    SCOPED_TRACE(signal);
    test::TempDir dir;
    // Bash starts the program in the background, signals it after two seconds and ends with the
    // status that wait reports. No --seconds is given, so the signal has to end the run. Without
    // job control a background command starts with SIGINT ignored, so the INT round also needs the
    // program to install its own handler.
    const std::string cmd = Quote(REAPER_APP_PATH) + " --assets " + Quote(REAPER_ASSETS_DIR) +
                            " --headless --save-dir " + Quote(dir.Path().string()) +
                            " >/dev/null 2>&1 & pid=$!; sleep 2; kill -" + signal + " $pid; wait $pid";
    const int status = std::system(("bash -c " + Quote(cmd)).c_str());
    // std::system returns a wait status and not an exit code, hence the macros. If the signal
    // killed the program outright, bash would report 128 plus its number, 143 for TERM or 130 for
    // INT.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = ReadFile(dir / "reaper-row.log");
    EXPECT_NE(log.find("stop signal received"), std::string::npos) << log;
    EXPECT_NE(log.find("reaper-row stopped"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));
  }
}

TEST(AppRunTest, WithoutSaveDirTheStoreAndTheLogFollowTheXdgFolders) {
  struct Case {
    const char* name;
    const char* env;      // assignments before the command; $T is the temporary folder
    const char* prefs;    // where the store lands, under $T
    const char* logFile;  // where the log lands, under $T
  };
  const Case cases[] = {
      {"XDG folders", "HOME=$T/home XDG_DATA_HOME=$T/data XDG_STATE_HOME=$T/state", "data/reaper-row/prefs.json",
       "state/reaper-row/reaper-row.log"},
      {"only HOME", "HOME=$T/home", "home/.local/share/reaper-row/prefs.json",
       "home/.local/state/reaper-row/reaper-row.log"},
      // Relative XDG paths are invalid and fall back to HOME.
      {"relative XDG", "HOME=$T/home XDG_DATA_HOME=rel XDG_STATE_HOME=rel", "home/.local/share/reaper-row/prefs.json",
       "home/.local/state/reaper-row/reaper-row.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    // The command runs inside the temporary folder, so a relative path such as rel would also land
    // there. Both XDG variables are removed before c.env is applied, which keeps the caller's own
    // settings out of the "only HOME" case.
    const std::string cmd = "cd " + Quote(dir.Path().string()) + " && T=" + Quote(dir.Path().string()) +
                            " && env -u XDG_DATA_HOME -u XDG_STATE_HOME " + c.env + " " + Quote(REAPER_APP_PATH) +
                            " --assets " + Quote(REAPER_ASSETS_DIR) + " --headless --seconds 1 >/dev/null 2>&1";
    // Quoting cmd as a whole carries it through the outer shell unchanged, so $T is expanded by
    // the bash that has just set it.
    const int status = std::system(("bash -c " + Quote(cmd)).c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(std::filesystem::exists(dir / c.prefs));
    EXPECT_NE(ReadFile(dir / c.logFile).find(" Launch Awake Begin......"), std::string::npos);
    // The log stays out of the save folder when the two differ.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir / c.prefs).parent_path() / "reaper-row.log"));
  }
}

}  // namespace
}  // namespace reaper
