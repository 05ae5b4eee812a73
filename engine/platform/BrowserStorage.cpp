/*
 * Keeps a copy of the save text in the page's localStorage and passes notices to the page;
 * natively there is no mirror and notices do nothing. Text comes out of JavaScript in two calls,
 * one that measures it and one that fills a buffer sized from the answer. JavaScript exceptions
 * from localStorage become return codes, with the reason left in Module.reaperStorageError for
 * StorageError to fetch.
 */
#include "engine/platform/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <optional>
#endif

namespace reaper {

#ifdef __EMSCRIPTEN__

namespace {

// clang-format off
// The copy's length in UTF-8 bytes, -1 when there is none, -2 when the
// storage cannot be read (Module.reaperStorageError says why).
EM_JS(int, reaper_local_length, (), {
  try {
    var text = window.localStorage.getItem("reaper-row/prefs.json");
    // Held until reaper_local_copy takes it, so the length and the bytes belong to the same text
    // even if another tab writes in between.
    Module.reaperLocalText = text;
    return text === null ? -1 : lengthBytesUTF8(text);
  } catch (e) {
    Module.reaperStorageError = String(e && e.name ? e.name + ": " + e.message : e);
    return -2;
  }
});
EM_JS(void, reaper_local_copy, (char* buffer, int size), {
  stringToUTF8(Module.reaperLocalText, buffer, size);
  Module.reaperLocalText = null;
});
// 1 once the text is stored; 0 when the browser refused (quota, private mode).
EM_JS(int, reaper_local_write, (const char* text), {
  try {
    window.localStorage.setItem("reaper-row/prefs.json", UTF8ToString(text));
    return 1;
  } catch (e) {
    Module.reaperStorageError = String(e && e.name ? e.name + ": " + e.message : e);
    return 0;
  }
});
EM_JS(int, reaper_storage_error_length, (), {
  return lengthBytesUTF8(Module.reaperStorageError || "");
});
EM_JS(void, reaper_storage_error_copy, (char* buffer, int size), {
  stringToUTF8(Module.reaperStorageError || "", buffer, size);
});
EM_JS(void, reaper_page_notice, (int kind, const char* text), {
  if (window.reaperNotice) window.reaperNotice(kind === 0 ? "store-refused" : "cannot-save", UTF8ToString(text));
});
// clang-format on

std::string StorageError() {
  // One byte more for the terminating zero stringToUTF8 writes: a 5-byte message gets a buffer of
  // 6, and pop_back brings it back to 5.
  std::string error(static_cast<std::size_t>(reaper_storage_error_length()) + 1, '\0');
  reaper_storage_error_copy(error.data(), static_cast<int>(error.size()));
  error.pop_back();
  return error;
}

class LocalStorageMirror final : public PrefStore::Mirror {
 public:
  const char* Name() const override { return "the browser's localStorage copy"; }

  std::optional<std::string> Read(std::string& error) override {
    const int length = reaper_local_length();
    if (length == -2) error = StorageError();
    // With no copy stored (-1) `error` stays untouched, which tells that case from a failed read
    // (-2). A stored empty text has length 0 and comes back as an empty string, not nullopt.
    if (length < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    reaper_local_copy(text.data(), static_cast<int>(text.size()));
    text.pop_back();
    return text;
  }

  bool Write(const std::string& text, std::string& error) override {
    if (reaper_local_write(text.c_str())) return true;
    error = StorageError();
    ShowPageNotice(PageNotice::CannotSave, "Progress cannot be saved in this browser");
    return false;
  }
};

}  // namespace

PrefStore::Mirror* BrowserStoreMirror() {
  static LocalStorageMirror mirror;
  return &mirror;
}

void ShowPageNotice(PageNotice kind, const std::string& text) {
  reaper_page_notice(kind == PageNotice::StoreRefused ? 0 : 1, text.c_str());
}

#else

PrefStore::Mirror* BrowserStoreMirror() { return nullptr; }
void ShowPageNotice(PageNotice, const std::string&) {}

#endif

}  // namespace reaper
