#pragma once

#include <string>

#include "engine/store/PrefStore.h"

namespace reaper {

// The browser's side of the save. The save folder lives in IndexedDB, whose
// writes finish some time after they start; a page closed before then keeps
// nothing of them. The store's mirror is its copy in the page's localStorage,
// written before the call returns, so every save point survives the page
// closing at any moment; at start the store weighs both copies.
// nullptr outside the browser build.
PrefStore::Mirror* BrowserStoreMirror();

// What the page shows over the game in the browser build (once per visit and
// kind: a player is told, not nagged); natively nothing.
enum class PageNotice {
  StoreRefused,  // the game does not start: why, in place of the loading line
  CannotSave,    // the browser refused a write of the save; the game plays on
};
void ShowPageNotice(PageNotice kind, const std::string& text);

}  // namespace reaper
