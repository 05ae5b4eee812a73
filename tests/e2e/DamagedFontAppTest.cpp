/*
 * Runs the game offscreen on a temporary copy of the assets in which two font files have been cut
 * short, then judges the run by its exit code, its output and its screenshot. The shipped assets
 * are only read, so the damage stays inside the temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/AppRun.h"
#include "support/TempDir.h"

namespace reaper::test {
namespace {

// Writes the first `keep` bytes of `from` over `to`. The min matters because resize would pad a
// shorter file with zeros: keep 512 of a 300-byte file writes 300 bytes.
void WriteCut(const std::filesystem::path& from, const std::filesystem::path& to, std::size_t keep) {
  std::ifstream in(from, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bytes.resize(std::min(keep, bytes.size()));
  std::filesystem::create_directories(to.parent_path());
  std::ofstream(to, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The assets' own fonts come first in the chain: damaged, the game says which
// file it passed over and draws with the system's fonts behind them.
TEST(DamagedFontApp, TheOffscreenGameDrawsWithTheNextFont) {
  TempDir dir;
  const std::filesystem::path assets = dir / "assets";
  std::filesystem::copy(REAPER_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::filesystem::path spartan = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
  // file_size throws if the system font is not installed, which fails the test here, before the
  // game starts.
  WriteCut(dejavu, assets / "Font/DejaVuSans.ttf", std::filesystem::file_size(dejavu) / 3);
  WriteCut(spartan, assets / "Font/LeagueSpartan-Bold.otf", 512);

  const AppRunResult run = RunReaperRow("--assets " + ShellQuote(assets.string()) + " --offscreen --size 240x427 " +
                                        "--seconds 1 --save-dir " + ShellQuote((dir / "save").string()) +
                                        " --screenshot " + ShellQuote((dir / "shot.png").string()));
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // The full path is matched because the system's DejaVuSans.ttf has the same file name.
  EXPECT_NE(run.out.find((assets / "Font/DejaVuSans.ttf").string()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find((assets / "Font/LeagueSpartan-Bold.otf").string()), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("no font could be loaded"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "shot.png"));
}

}  // namespace
}  // namespace reaper::test
