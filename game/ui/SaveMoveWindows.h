#pragma once

#include <string>
#include <vector>

#include "game/core/SaveLine.h"
#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;
class Image;
class Text;

// "Export" in the settings: the player's progress as one line (SaveLine),
// shown in rows and copied with one tap. Where the platform has a clipboard
// the line goes there; where it has none the line is shown selected (in the
// browser in a box of the page, so the system's copy takes it).
class ExportSaveWindow final : public BaseWindowWrapper<ExportSaveWindow> {
  REAPER_COMPONENT(ExportSaveWindow)

  // The line cut into rows of this many characters, so that it wraps in its box.
  static constexpr std::size_t kRowChars = 56;

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnPreClose() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnCloseClick();
  void OnCopyClick();

  const std::string& Line() const { return line_; }
  // Whether the line is shown selected for a copy by hand.
  bool ShownSelected() const { return selected_; }

  Button* btnClose = nullptr;  // "Root/BG/btnClose"
  Button* btnCopy = nullptr;   // "Root/BG/btnCopy"
  Image* imgLine = nullptr;    // "Root/BG/bgLine"
  Text* txtLine = nullptr;     // "Root/BG/bgLine/txtLine"
  Text* txtStatus = nullptr;   // "Root/BG/txtStatus"

 private:
  std::string line_;
  bool selected_ = false;
};

// "Import" in the settings: takes a pasted line, shows what it holds (the
// world, its graves, the gold) or why it is refused, and replaces this
// device's progress only after the player confirms; the game then starts
// again on the imported store.
class ImportSaveWindow final : public BaseWindowWrapper<ImportSaveWindow> {
  REAPER_COMPONENT(ImportSaveWindow)

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnCloseClick();
  void OnPasteClick();
  void OnImportClick();
  void OnConfirmClick();
  void OnCancelClick();

  // Reads `text` as a pasted line and shows what it holds.
  void TakeLine(const std::string& text);
  bool HasValidLine() const { return valid_; }

  Button* btnClose = nullptr;     // "Root/BG/btnClose"
  Button* btnPaste = nullptr;     // "Root/BG/btnPaste"
  Button* btnImport = nullptr;    // "Root/BG/btnImport"
  Text* txtInfo = nullptr;        // "Root/BG/bgInfo/txtInfo"
  Text* txtStatus = nullptr;      // "Root/BG/txtStatus"
  GameObject* confirm = nullptr;  // "Root/BG/Confirm"
  Button* btnYes = nullptr;       // "Root/BG/Confirm/btnYes"
  Button* btnNo = nullptr;        // "Root/BG/Confirm/btnNo"

 private:
  void Show();

  SaveLine::Parsed parsed_;
  bool valid_ = false;
};

}  // namespace reaper
