#include "engine/platform/Clipboard.h"

#include <cstdlib>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The asynchronous clipboard exists only on a secure page (https, or the
// machine's own address); elsewhere the text is shown selected instead.
EM_JS(int, reaper_page_copy, (const char* text), {
  if (!window.isSecureContext || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
    console.warn('reaper-row: the clipboard refused the save line: ' + e);
  });
  return 1;
});
// A prompt takes a paste on every page, secure or not, without asking for
// the permission reading the clipboard needs.
EM_JS(char*, reaper_page_paste, (), {
  var text = window.prompt('Paste the saved line here:', '');
  if (text == = null || text == = '') return 0;
  return stringToNewUTF8(text);
});
EM_JS(void, reaper_page_show_selected, (const char* text), {
  var box = document.getElementById('reaperSaveLine');
  if (!box) {
    box = document.createElement('textarea');
    box.id = 'reaperSaveLine';
    box.readOnly = true;
    box.style.cssText = 'position:fixed;left:5%;top:30%;width:90%;height:30%;z-index:10;font:12px monospace;' +
                        'word-break:break-all;background:#fff;color:#000';
    document.body.appendChild(box);
  }
  box.value = UTF8ToString(text);
  box.focus();
  box.select();
});
EM_JS(void, reaper_page_hide_selected, (), {
  var box = document.getElementById('reaperSaveLine');
  if (box) box.remove();
});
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
  if (char* text = reaper_page_paste()) {
    std::string out(text);
    free(text);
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
