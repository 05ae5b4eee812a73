// The disk fails at a save point while the game plays: the game plays on with
// everything in memory, and the next save point saves it all.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "engine/store/PrefStore.h"
#include "game/core/LocalSave.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"
#include "support/store/FaultyFiles.h"

namespace reaper {
namespace {

int OnDisk(const std::filesystem::path& dir, const char* key) {
  test::TempDir probe;
  std::filesystem::copy_file(dir / "prefs.json", probe / "prefs.json");
  PrefStore store;
  (void)store.Open(probe / "prefs.json");
  return store.GetInt(key, -1);
}

TEST(SavePointFault, AFailedSavePointKeepsTheGameRunningAndTheNextOneSaves) {
  using Step = test::FaultyFiles::Step;
  for (const Step step : {Step::Create, Step::Write, Step::Sync, Step::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    test::TempDir dir;
    test::GameHarness game(dir.Path());
    LocalSave::SetInt("progress", 1);
    game.GetEngine().SetFocus(false);
    game.GetEngine().SetFocus(true);
    ASSERT_EQ(OnDisk(dir.Path(), "progress"), 1);

    LocalSave::SetInt("progress", 2);
    {
      test::FaultyFiles disk;
      disk.ArmAlways(step, ENOSPC);
      test::LogCapture log;
      game.GetEngine().SetFocus(false);  // every flush of this save point fails
      EXPECT_TRUE(disk.Fired());
      EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save"));
      EXPECT_FALSE(PrefStore::Current().LastFlushError().empty());
      EXPECT_EQ(OnDisk(dir.Path(), "progress"), 1);
    }
    game.GetEngine().SetFocus(true);
    game.RunSeconds(2);  // still playing
    EXPECT_FALSE(game.GetEngine().QuitRequested());
    EXPECT_EQ(LocalSave::GetInt("progress", -1), 2);

    LocalSave::SetInt("progress", 3);
    game.GetEngine().SetFocus(false);
    EXPECT_TRUE(PrefStore::Current().LastFlushError().empty());
    EXPECT_EQ(OnDisk(dir.Path(), "progress"), 3);
    game.GetEngine().SetFocus(true);
  }
}

}  // namespace
}  // namespace reaper
