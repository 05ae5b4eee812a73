#include "engine/platform/Clipboard.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// The asynchronous clipboard exists only on a secure page (https, or the
// machine's own address); elsewhere the text is shown selected instead.
EM_JS(int, reaper_page_copy, (const char* text), {
  if (!window.isSecureContext || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
    console.warn("reaper-row: the clipboard refused the save line: " + e);
  });
  return 1;
});
// A prompt takes a paste on every page, secure or not, without asking for
// the permission reading the clipboard needs. The length of the pasted text
// in UTF-8 bytes, -1 when nothing was pasted; reaper_page_paste_copy fetches it.
EM_JS(int, reaper_page_paste_length, (), {
  var text = window.prompt("Paste the saved line here:", "");
  Module.reaperPasted = text;
  return text === null || text === "" ? -1 : lengthBytesUTF8(text);
});
EM_JS(void, reaper_page_paste_copy, (char* buffer, int size), {
  stringToUTF8(Module.reaperPasted, buffer, size);
  Module.reaperPasted = null;
});
EM_JS(void, reaper_page_show_selected, (const char* text), {
  var box = document.getElementById("reaperSaveLine");
  if (!box) {
    box = document.createElement("textarea");
    box.id = "reaperSaveLine";
    box.readOnly = true;
    box.style.cssText = "position:fixed;left:5%;top:30%;width:90%;height:30%;z-index:10;font:12px monospace;" +
                        "word-break:break-all;background:#fff;color:#000";
    document.body.appendChild(box);
  }
  box.value = UTF8ToString(text);
  box.focus();
  box.select();
});
EM_JS(void, reaper_page_hide_selected, (), {
  var box = document.getElementById("reaperSaveLine");
  if (box) box.remove();
});
// clang-format on
#endif

namespace reaper::Clipboard {
namespace {
Platform& ThePlatform() {
  static Platform platform;
  return platform;
}
}  // namespace

bool Copy(std::string_view text) {
  if (ThePlatform().copy) return ThePlatform().copy(text);
#ifdef __EMSCRIPTEN__
  return reaper_page_copy(std::string(text).c_str()) != 0;
#else
  return false;
#endif
}

std::optional<std::string> Paste() {
  if (ThePlatform().paste) return ThePlatform().paste();
#ifdef __EMSCRIPTEN__
  const int length = reaper_page_paste_length();
  if (length > 0) {
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    reaper_page_paste_copy(out.data(), length + 1);
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
#endif
  return std::nullopt;
}

bool ShowSelected(std::string_view text) {
#ifdef __EMSCRIPTEN__
  reaper_page_show_selected(std::string(text).c_str());
  return true;
#else
  (void)text;
  return false;
#endif
}

void HideSelected() {
#ifdef __EMSCRIPTEN__
  reaper_page_hide_selected();
#endif
}

void SetPlatform(Platform platform) { ThePlatform() = std::move(platform); }

}  // namespace reaper::Clipboard
