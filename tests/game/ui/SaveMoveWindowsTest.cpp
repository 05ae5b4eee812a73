// The Export and Import windows in the running game: the line goes to the
// clipboard or is shown selected; a pasted line shows what it holds and
// replaces the progress only once the player confirms, after which nothing
// the running game holds is saved over it and play starts again on it.
#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/platform/Clipboard.h"
#include "engine/store/PrefStore.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveLine.h"
#include "game/ui/SaveMoveWindows.h"

namespace reaper::test {
namespace {

class SaveMoveWindowsTest : public UiFixture {
 protected:
  void TearDown() override {
    Clipboard::SetPlatform({});
    SaveLine::SetRestartHandler(nullptr);
    UiFixture::TearDown();
  }
  template <class W>
  W* Open() {
    WindowMgr::Instance().OpenWindow<W>();
    Run(0.5);
    EXPECT_TRUE(IsOpen(W::StaticTypeName()));
    return W::Instance();
  }
  // A clipboard that keeps what it is given and pastes `pasteText`.
  void FakeClipboard() {
    Clipboard::SetPlatform({[this](std::string_view t) {
                              copied = std::string(t);
                              return true;
                            },
                            [this]() -> std::optional<std::string> { return pasteText; }});
  }
  std::string copied;
  std::optional<std::string> pasteText;
};

TEST_F(SaveMoveWindowsTest, TheSettingsSaveSectionOpensExportAndImport) {
  for (const char* name : {"Export", "Import"}) {
    SCOPED_TRACE(name);
    Press(WindowMgr::Instance().GetWindow("MainWindow"), "Root/btnSettings");
    Run(0.5);
    ASSERT_TRUE(IsOpen("SettingsWindow"));
    const std::string row = std::string("Root/BG/Scroll/Content/secSave/row") + name + "/btn" + name;
    Press(WindowMgr::Instance().GetWindow("SettingsWindow"), row);
    Run(0.5);
    const std::string window = std::string(name) + "SaveWindow";
    EXPECT_TRUE(IsOpen(window));
    Press(WindowMgr::Instance().GetWindow(window), "Root/BG/btnClose");
    Press(WindowMgr::Instance().GetWindow("SettingsWindow"), "Root/BG/btnClose");
    Run(0.5);
    EXPECT_FALSE(IsOpen(window));
  }
}

TEST_F(SaveMoveWindowsTest, ExportCopiesTheLineOrShowsItSelectedWithoutAClipboard) {
  SetGold(12345.0);
  FakeClipboard();
  ExportSaveWindow* w = Open<ExportSaveWindow>();
  ASSERT_NE(w, nullptr);
  const std::string line = SaveLine::Export(PrefStore::Current());
  EXPECT_EQ(w->Line(), line);
  // Shown whole, in rows.
  std::string shown = TextAt(w, "Root/BG/bgLine/txtLine");
  std::erase(shown, '\n');
  EXPECT_EQ(shown, line);
  Press(w, "Root/BG/btnCopy");
  EXPECT_EQ(copied, line);
  EXPECT_FALSE(w->ShownSelected());

  Clipboard::SetPlatform({});  // headless: no clipboard
  Press(w, "Root/BG/btnCopy");
  EXPECT_TRUE(w->ShownSelected());
  EXPECT_NE(TextAt(w, "Root/BG/txtStatus").find("copy the selected line"), std::string::npos);
}

TEST_F(SaveMoveWindowsTest, ImportShowsWhatALineHoldsAndReplacesTheProgressOnlyWhenConfirmed) {
  // The line of a far richer game, made in a store of its own.
  PrefStore other;
  other.SetString("Gold", "2500000");
  other.SetInt("CUR_WORLD_ID", 1);
  for (int i = 0; i < 3; ++i) other.SetString("Grave_1_" + std::to_string(i) + "_UNLOCK_STATE", "Unlock");
  other.SetInt("Grave_1_0_LEVEL", 20);
  other.SetString("CUR_GUIDE", "FinishGuide");
  other.SetInt("IS_GUIDE", 0);
  const std::string line = SaveLine::Export(other);

  int restarts = 0;
  SaveLine::SetRestartHandler([&] { ++restarts; });
  FakeClipboard();
  ImportSaveWindow* w = Open<ImportSaveWindow>();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(ActiveAt(w, "Root/BG/btnImport"));

  // A damaged line: the reason, and no way to import it.
  pasteText = line.substr(0, line.size() - 4);
  Press(w, "Root/BG/btnPaste");
  EXPECT_NE(TextAt(w, "Root/BG/bgInfo/txtInfo").find("cut short"), std::string::npos);
  EXPECT_FALSE(ActiveAt(w, "Root/BG/btnImport"));

  pasteText = line;
  Press(w, "Root/BG/btnPaste");
  EXPECT_EQ(TextAt(w, "Root/BG/bgInfo/txtInfo"), "World: Moonlit Graveyard\nGraves: 3\nGold: 2.5M");
  ASSERT_TRUE(ActiveAt(w, "Root/BG/btnImport"));
  // The first tap only asks; "Keep mine" leaves everything as it was.
  Press(w, "Root/BG/btnImport");
  EXPECT_TRUE(ActiveAt(w, "Root/BG/Confirm"));
  Press(w, "Root/BG/Confirm/btnNo");
  EXPECT_FALSE(ActiveAt(w, "Root/BG/Confirm"));
  EXPECT_EQ(restarts, 0);
  EXPECT_NE(Gold(), 2500000.0);
  EXPECT_FALSE(std::filesystem::exists(dir / std::string(SaveLine::kBeforeImportFile)));

  SetGold(77.0);
  Press(w, "Root/BG/btnImport");
  Press(w, "Root/BG/Confirm/btnYes");
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(std::filesystem::exists(dir / std::string(SaveLine::kBeforeImportFile)));
  // The running game plays on until the restart, but saves nothing over the import.
  SetGold(99.0);
  Run(1.0);
  game->Restart();
  EXPECT_EQ(Gold(), 2500000.0);
  EXPECT_EQ(LocalSave::GetInt("Grave_1_0_LEVEL", 0), 20);
  PrefStore before;
  ASSERT_EQ(before.OpenReadOnly(dir / std::string(SaveLine::kBeforeImportFile)), PrefStore::OpenResult::Loaded);
  EXPECT_EQ(before.GetString("Gold"), "77") << "the replaced progress is kept as it was at the import";
}

}  // namespace
}  // namespace reaper::test
