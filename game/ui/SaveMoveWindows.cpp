/*
 * Moves the player's progress between devices as one line of text. The export window builds the
 * line from the store as it opens and hands it to the clipboard, or shows it selected where
 * copying fails. The import window goes through paste, parse, summary and confirmation before it
 * replaces anything; parsed_ and valid_ carry the result from one step to the next, and Show
 * brings the buttons back in line with valid_.
 */
#include "game/ui/SaveMoveWindows.h"

#include "engine/base/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/GameObject.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/RefLanguage.h"
#include "game/core/RefWorld.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/core/UtilText.h"
#include "game/ui/WindowMgr.h"

namespace reaper {
namespace {

constexpr Color kLineBox{0.11f, 0.12f, 0.15f, 1.0f};
// The colour of selected text, so the player sees what a copy takes.
constexpr Color kSelected{0.20f, 0.42f, 0.85f, 1.0f};
// Colours of txtInfo: the first for a line that can be imported, the second for one that was
// refused.
constexpr Color kGood{0.95f, 0.96f, 0.97f, 1.0f};
constexpr Color kRefused{0.95f, 0.45f, 0.42f, 1.0f};

// Breaks the line into rows of rowChars bytes, with a line break between rows and none at the end:
// 10 characters in rows of 4 become rows of 4, 4 and 2, 12 characters in all, within the 13
// reserved. rowChars must be above 0, as it is both the divisor and the step of the loop.
std::string InRows(const std::string& line, std::size_t rowChars) {
  std::string out;
  out.reserve(line.size() + line.size() / rowChars + 1);
  for (std::size_t i = 0; i < line.size(); i += rowChars) {
    if (i) out += '\n';
    out.append(line, i, rowChars);
  }
  return out;
}

void SetActive(Button* button, bool on) {
  if (button) button->GetGameObject().SetActive(on);
}

}  // namespace

// --- Export --------------------------------------------------------------------

void ExportSaveWindow::InitCtrl() {
  GameObject* go = &GetGameObject();
  btnClose = Util::GetChildControl<Button>(go, "Root/BG/btnClose");
  btnCopy = Util::GetChildControl<Button>(go, "Root/BG/btnCopy");
  imgLine = Util::GetChildControl<Image>(go, "Root/BG/bgLine");
  txtLine = Util::GetChildControl<Text>(go, "Root/BG/bgLine/txtLine");
  txtStatus = Util::GetChildControl<Text>(go, "Root/BG/txtStatus");
}

void ExportSaveWindow::OnPreOpen() {
  // The progress as it is at this moment: the models put what they keep
  // only in memory (the build timers, the boosts) into the store first.
  Send::SendMsg(SendType::SaveGame, Send::Empty());
  // line_ stays in one piece, because it is what a copy hands over and what the status counts;
  // only the text on screen is broken into rows.
  line_ = SaveLine::Export(PrefStore::Current());
  selected_ = false;
  if (txtLine) txtLine->SetText(InRows(line_, kRowChars));
  if (imgLine) imgLine->SetColor(kLineBox);
  Util::SetTextFormat(txtStatus, "{0} characters", {std::to_string(line_.size())});
}

// The selected line is put up through Clipboard, not through this window's own controls, so
// closing has to take it down explicitly.
void ExportSaveWindow::OnPreClose() { Clipboard::HideSelected(); }

void ExportSaveWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &ExportSaveWindow::OnCloseClick);
  if (btnCopy) btnCopy->AddListener(this, &ExportSaveWindow::OnCopyClick);
}

void ExportSaveWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &ExportSaveWindow::OnCloseClick);
  if (btnCopy) btnCopy->RemoveListener(this, &ExportSaveWindow::OnCopyClick);
}

void ExportSaveWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<ExportSaveWindow>(); }

void ExportSaveWindow::OnCopyClick() {
  if (Clipboard::Copy(line_)) {
    // An earlier tap may have ended in the selected display, so a copy that works sets the flag
    // and the box colour back.
    selected_ = false;
    if (imgLine) imgLine->SetColor(kLineBox);
    Util::SetText(txtStatus, "Copied: paste it into Import on the other device");
    return;
  }
  // No clipboard to hand it to: the whole line is shown selected instead.
  Clipboard::ShowSelected(line_);
  selected_ = true;
  if (imgLine) imgLine->SetColor(kSelected);
  Util::SetText(txtStatus, "No clipboard here: copy the selected line yourself");
}

// --- Import --------------------------------------------------------------------

void ImportSaveWindow::InitCtrl() {
  GameObject* go = &GetGameObject();
  btnClose = Util::GetChildControl<Button>(go, "Root/BG/btnClose");
  btnPaste = Util::GetChildControl<Button>(go, "Root/BG/btnPaste");
  btnImport = Util::GetChildControl<Button>(go, "Root/BG/btnImport");
  txtInfo = Util::GetChildControl<Text>(go, "Root/BG/bgInfo/txtInfo");
  txtStatus = Util::GetChildControl<Text>(go, "Root/BG/txtStatus");
  if (Transform* t = GetTransform().Find("Root/BG/Confirm")) confirm = &t->GetGameObject();
  btnYes = Util::GetChildControl<Button>(go, "Root/BG/Confirm/btnYes");
  btnNo = Util::GetChildControl<Button>(go, "Root/BG/Confirm/btnNo");
}

// Each opening starts without a line: what was pasted last time is forgotten, and Show therefore
// leaves the import button hidden.
void ImportSaveWindow::OnPreOpen() {
  parsed_ = {};
  valid_ = false;
  Util::SetText(txtInfo, "Paste a line exported from Reaper Row");
  Util::SetText(txtStatus, "");
  Show();
}

void ImportSaveWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &ImportSaveWindow::OnCloseClick);
  if (btnPaste) btnPaste->AddListener(this, &ImportSaveWindow::OnPasteClick);
  if (btnImport) btnImport->AddListener(this, &ImportSaveWindow::OnImportClick);
  if (btnYes) btnYes->AddListener(this, &ImportSaveWindow::OnConfirmClick);
  if (btnNo) btnNo->AddListener(this, &ImportSaveWindow::OnCancelClick);
}

void ImportSaveWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &ImportSaveWindow::OnCloseClick);
  if (btnPaste) btnPaste->RemoveListener(this, &ImportSaveWindow::OnPasteClick);
  if (btnImport) btnImport->RemoveListener(this, &ImportSaveWindow::OnImportClick);
  if (btnYes) btnYes->RemoveListener(this, &ImportSaveWindow::OnConfirmClick);
  if (btnNo) btnNo->RemoveListener(this, &ImportSaveWindow::OnCancelClick);
}

void ImportSaveWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<ImportSaveWindow>(); }

void ImportSaveWindow::OnPasteClick() {
  const std::optional<std::string> text = Clipboard::Paste();
  // With nothing to paste, a line accepted earlier stays in parsed_ and can still be imported.
  if (!text) {
    Util::SetText(txtStatus, "There is no text to paste");
    return;
  }
  TakeLine(*text);
}

// Replaces the earlier result whether or not the new text parses, so a refused line also takes
// away the import button of a good one before it. Nothing is written to the store here; the
// entries wait in parsed_ for the confirmation.
void ImportSaveWindow::TakeLine(const std::string& text) {
  parsed_ = SaveLine::Parse(text);
  valid_ = parsed_.Ok();
  if (txtInfo) txtInfo->SetColor(valid_ ? kGood : kRefused);
  if (!valid_) {
    Log::Warning("ImportSaveWindow: the pasted line is refused: " + parsed_.error);
    Util::SetTextFormat(txtInfo, "This line cannot be imported: {0}", {parsed_.error});
    Util::SetText(txtStatus, "Nothing was changed");
  } else {
    const SaveLine::Summary s = SaveLine::Summarize(parsed_.entries);
    // The line may name a world that the table does not have. It is then shown by its number:
    // world 7 without a record reads "World 7" in place of a name.
    const RefWorld* record = RefWorld::cacheMap.Find(s.world);
    const std::string world = record ? RefLanguage::GetValue(record->Name, false)
                                     : RefLanguage::GetValueParam("World {0}", {std::to_string(s.world)});
    // One line each: the language table holds one line per text.
    const std::string info = RefLanguage::GetValueParam("World: {0}", {world}) + "\n" +
                             RefLanguage::GetValueParam("Graves: {0}", {std::to_string(s.graves)}) + "\n" +
                             RefLanguage::GetValueParam("Gold: {0}", {ToolMgr::ACNum(s.gold)});
    if (txtInfo) txtInfo->SetText(info);
    Util::SetText(txtStatus, "");
  }
  Show();
}

// Only asks for confirmation. Paste and import are hidden meanwhile, so that the line cannot be
// exchanged between the question and the answer.
void ImportSaveWindow::OnImportClick() {
  if (!valid_) return;
  if (confirm) confirm->SetActive(true);
  SetActive(btnImport, false);
  SetActive(btnPaste, false);
}

// The parsed line is kept, so the import button comes back and the player can ask again without
// another paste.
void ImportSaveWindow::OnCancelClick() { Show(); }

void ImportSaveWindow::OnConfirmClick() {
  // Also stops a second tap on yes after a successful import, which sets valid_ to false below.
  if (!valid_) return;
  // The copy kept of the replaced progress is the progress of this moment.
  Send::SendMsg(SendType::SaveGame, Send::Empty());
  std::string error;
  if (!SaveLine::ImportAndRestart(parsed_.entries, error)) {
    Util::SetTextFormat(txtStatus, "The import failed: {0}", {error});
    // valid_ is still true here, so after a failure the import button returns and the same line
    // can be tried again.
    Show();
    return;
  }
  // The restart takes over from here; nothing more is shown or saved.
  Util::SetText(txtStatus, "Imported: the game starts again");
  valid_ = false;
  // Set by hand rather than through Show, which would bring the paste button back while the
  // restart is under way.
  if (confirm) confirm->SetActive(false);
  SetActive(btnPaste, false);
  SetActive(btnImport, false);
}

// The resting state of the buttons, used after opening, a paste, a cancel and a failed import. It
// reads valid_, so that has to be set before the call.
void ImportSaveWindow::Show() {
  if (confirm) confirm->SetActive(false);
  SetActive(btnPaste, true);
  SetActive(btnImport, valid_);
}

}  // namespace reaper
