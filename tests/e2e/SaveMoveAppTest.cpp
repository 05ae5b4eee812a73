// Moving a save with the game's own command line: --export-save prints a
// line, --import-save of it in another folder gives the same --dump-prefs
// but for the device settings and "OfflineDate"; a cut, changed or newer line
// is refused with code 7 and leaves the folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/core/SaveLine.h"
#include "support/AppRun.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

using test::ReadText;
using test::RunReaperRow;
using test::ShellQuote;

// Writes the bytes as given, so a cut line with no newline at its end stays that way. The stream
// is a temporary, closed at the end of the statement, so the file is complete before a game is
// started to read it.
void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Leaves out each dump line whose key, the text before the first tab, SaveLine::StaysBehind names.
// A line with no tab is judged whole, since find then gives npos.
std::string WithoutDeviceLines(const std::string& dump) {
  std::istringstream in(dump);
  std::string out, line;
  while (std::getline(in, line))
    if (!SaveLine::StaysBehind(line.substr(0, line.find('\t')))) out += line + "\n";
  return out;
}

TEST(SaveMoveAppTest, AnExportedLineImportedInAnotherFolderGivesTheSameProgress) {
  test::TempDir a, b, files;
  const std::string inA = " --save-dir " + ShellQuote(a.Path());
  const std::string inB = " --save-dir " + ShellQuote(b.Path());
  ASSERT_EQ(RunReaperRow("--headless --seconds 3 --preset late" + inA).exitCode, 0);
  // B starts from a plain new game and A from the late preset, so the equal dumps at the end have
  // to come from the import.
  ASSERT_EQ(RunReaperRow("--headless --seconds 3" + inB).exitCode, 0);

  const auto aBefore = test::FolderFiles(a.Path());
  const auto exported = RunReaperRow("--export-save" + inA);
  ASSERT_EQ(exported.exitCode, 0) << exported.out;
  EXPECT_EQ(test::FolderFiles(a.Path()), aBefore) << "an export only reads";
  // rfind from position 0 can match only at the start, so this is a starts-with test.
  ASSERT_EQ(exported.out.rfind(SaveLine::kPrefix, 0), 0u) << exported.out;
  ASSERT_EQ(exported.out.find('\n'), exported.out.size() - 1) << "one line";
  // 4096 characters and the closing newline.
  EXPECT_LE(exported.out.size(), 4097u);
  const std::string line = exported.out;
  const auto lineFile = files / "line";
  WriteText(lineFile, line);

  // Refused lines change nothing in B.
  const auto bBefore = test::FolderFiles(b.Path());
  // The body begins after the last dot.
  const std::size_t body = line.rfind('.') + 1;
  std::string changed = line;
  // The swap always gives a different character: 'A' becomes 'B', anything else becomes 'A'. The
  // length stays the same, so only the content is wrong.
  changed[body + 3] = changed[body + 3] == 'A' ? 'B' : 'A';
  std::string newer = line;
  // Overwrites the one character after the prefix and leaves the rest of the line alone.
  newer.replace(SaveLine::kPrefix.size(), 1, "9");
  const std::pair<std::string, std::string> refused[] = {
      {line.substr(0, line.size() / 3), "cut short"},
      {changed, "checksum does not match"},
      {newer, "newer version of the game"},
  };
  // These runs come before the good import and share one snapshot, so a change made by any of them
  // shows.
  for (const auto& [text, reason] : refused) {
    SCOPED_TRACE(reason);
    const auto bad = files / "bad";
    WriteText(bad, text);
    const auto r = RunReaperRow("--import-save " + ShellQuote(bad.string()) + inB);
    EXPECT_EQ(r.exitCode, 7) << r.out;
    EXPECT_NE(r.out.find(reason), std::string::npos) << r.out;
    // On empty output both sides would be npos and agree; the search for the reason above rules
    // that out.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    EXPECT_EQ(test::FolderFiles(b.Path()), bBefore);
  }

  const auto imported = RunReaperRow("--import-save " + ShellQuote(lineFile.string()) + inB);
  ASSERT_EQ(imported.exitCode, 0) << imported.out;
  EXPECT_NE(imported.out.find("world 1, 10 graves"), std::string::npos) << imported.out;
  const auto dumpA = RunReaperRow("--dump-prefs" + inA);
  const auto dumpB = RunReaperRow("--dump-prefs" + inB);
  ASSERT_EQ(dumpA.exitCode, 0);
  ASSERT_EQ(dumpB.exitCode, 0);
  // Both dumps are filtered, because B keeps its own values for the keys that stay behind.
  EXPECT_EQ(WithoutDeviceLines(dumpB.out), WithoutDeviceLines(dumpA.out));
  EXPECT_NE(dumpB.out.find("OfflineDate\tstring\t"), std::string::npos);
  EXPECT_EQ(ReadText(b / std::string(SaveLine::kBeforeImportFile)).empty(), false);

  // B plays on from the imported store; the kept copy stays as written.
  const std::string kept = ReadText(b / std::string(SaveLine::kBeforeImportFile));
  const auto played = RunReaperRow("--headless --seconds 2" + inB);
  EXPECT_EQ(played.exitCode, 0) << played.out;
  EXPECT_EQ(ReadText(b / std::string(SaveLine::kBeforeImportFile)), kept);
  const auto after = RunReaperRow("--dump-prefs" + inB);
  // The newline in the pattern pins the whole value, not just its beginning.
  EXPECT_NE(after.out.find("Grave_1_9_UNLOCK_STATE\tstring\tUnlock\n"), std::string::npos) << after.out;
}

TEST(SaveMoveAppTest, TheCommandLineSaysWhatIsWrongWithTheOptions) {
  test::TempDir dir;
  const std::string in = " --save-dir " + ShellQuote(dir.Path());
  // The named file is never created: an unreadable file ends with 2, while a line that was read
  // and refused ends with 7.
  const auto missing = RunReaperRow("--import-save " + ShellQuote((dir / "none").string()) + in);
  EXPECT_EQ(missing.exitCode, 2) << missing.out;
  EXPECT_NE(missing.out.find("cannot read"), std::string::npos) << missing.out;
  EXPECT_EQ(RunReaperRow("--export-save --dump-prefs" + in).exitCode, 2);
  EXPECT_EQ(RunReaperRow("--import-save x --seconds 3" + in).exitCode, 2);
  const auto help = RunReaperRow("--help");
  EXPECT_NE(help.out.find("--export-save"), std::string::npos);
  EXPECT_NE(help.out.find("7 a save line"), std::string::npos);
}

}  // namespace
}  // namespace reaper
