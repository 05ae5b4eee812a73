// One game per save folder: a second game, a prepared store or a replay on a
// folder a running game holds is refused at once and touches nothing; tools
// that only read still work; the lock dies with its process, even a killed one.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "support/AppRun.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

using test::ReadText;
using test::RunReaperRow;
using test::ShellQuote;

// Waits until the lock file names `pid` (the holder has locked the folder).
bool WaitForHolder(const std::filesystem::path& dir, pid_t pid) {
  const std::string want = std::to_string(pid) + "\n";
  for (int i = 0; i < 1200; ++i) {
    if (ReadText(dir / "reaper-row.lock") == want) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(SaveFolderLockAppTest, AHeldFolderRefusesEveryWriterUntilItsHolderIsKilled) {
  test::TempDir dir, elsewhere;
  const std::string save = " --save-dir " + ShellQuote(dir.Path());
  ASSERT_EQ(RunReaperRow("--headless --seconds 2" + save).exitCode, 0);

  // Without --seconds the game plays at real speed until stopped.
  const pid_t holder = test::StartReaperRow("--headless" + save, elsewhere / "holder.out");
  ASSERT_GT(holder, 0);
  ASSERT_TRUE(WaitForHolder(dir.Path(), holder)) << ReadText(elsewhere / "holder.out");
  // Stopped, it keeps the lock but cannot save: whatever changes in the
  // folder from here on was written by a refused game.
  ASSERT_EQ(kill(holder, SIGSTOP), 0);
  const auto before = test::FolderFiles(dir.Path());
  ASSERT_EQ(before.count("prefs.json"), 1u);

  // A line to import, exported from the held folder itself (an export only reads).
  const auto exported = RunReaperRow("--export-save" + save);
  ASSERT_EQ(exported.exitCode, 0) << exported.out;
  const auto lineFile = elsewhere / "line";
  std::ofstream(lineFile) << exported.out;

  const std::string refusal = "reaper-row: the save folder " + dir.Path().string() +
                              " is in use by another game (process " + std::to_string(holder) +
                              "); nothing was changed\n";
  for (const std::string& args : {"--headless --seconds 5" + save, "--headless --seconds 5 --preset loop" + save,
                                  "--replay " + ShellQuote((elsewhere / "none.rec").string()) + save,
                                  "--import-save " + ShellQuote(lineFile.string()) + save}) {
    SCOPED_TRACE(args);
    const auto started = std::chrono::steady_clock::now();
    const auto r = RunReaperRow(args);
    EXPECT_EQ(r.exitCode, 5) << r.out;
    EXPECT_EQ(r.out, refusal) << "one line naming the folder and its holder";
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "refused at once, no wait";
    EXPECT_EQ(test::FolderFiles(dir.Path()), before);
  }
  const auto dump = RunReaperRow("--dump-prefs" + save);
  EXPECT_EQ(dump.exitCode, 0) << dump.out;
  EXPECT_NE(dump.out.find("OfflineDate\tstring\t"), std::string::npos) << dump.out;

  // A kill leaves no lock behind: the next game plays and saves.
  ASSERT_EQ(kill(holder, SIGKILL), 0);
  EXPECT_EQ(test::WaitReaperRow(holder), 128 + SIGKILL);
  const auto next = RunReaperRow("--headless --seconds 2" + save);
  EXPECT_EQ(next.exitCode, 0) << next.out;
  EXPECT_NE(test::FolderFiles(dir.Path()).at("prefs.json"), before.at("prefs.json"));
}

}  // namespace
}  // namespace reaper
