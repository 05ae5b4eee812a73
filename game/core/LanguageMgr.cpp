/*
 * Settles the current language at start-up, then stores and announces each change. Init fills the
 * name map, takes the stored number or else the device's, and passes the result through
 * SetCurLang, as later switches do. The name map doubles as the test for a supported language, so
 * before Init no language is offered or named.
 */
#include "game/core/LanguageMgr.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/base/Log.h"
#include "game/core/LanguageCodes.h"
#include "game/core/LocalSave.h"
#include "game/core/RefLanguage.h"
#include "game/core/Send.h"

#ifdef __EMSCRIPTEN__
// The browser's language tag ("de-DE", "zh-Hant-TW"), written into `out`.
EM_JS(void, reaper_browser_language, (char* out, int size), {
  var tag = (typeof navigator != "undefined" && navigator.language) ? navigator.language : "";
  stringToUTF8(tag, out, size);
});
#endif

namespace reaper {
namespace {

using LanguageCodes::kListOrder;

// One non-empty cell is enough, so a partly translated language counts as having texts.
bool ColumnHasText(std::int32_t language) {
  for (const RefLanguage& row : RefLanguage::cacheMap)
    if (!row.Column(language).empty()) return true;
  return false;
}

}  // namespace

std::vector<std::int32_t> LanguageMgr::OfferedLanguages() const {
  std::vector<std::int32_t> offered;
  for (std::int32_t language : kListOrder) {
    if (languageDic.count(language) == 0) continue;
    // English needs no texts of its own, so the list still holds it when the language table is
    // empty.
    if (language == kEnglish || ColumnHasText(language)) offered.push_back(language);
  }
  return offered;
}

std::string LanguageMgr::DisplayName(std::int32_t language) const {
  const auto it = languageDic.find(language);
  return it == languageDic.end() ? std::string() : it->second;
}

std::int32_t LanguageMgr::FromCode(std::string_view code) { return LanguageCodes::FromCode(code); }

std::int32_t LanguageMgr::SystemLanguageFromLocale(std::string_view locale) {
  return LanguageCodes::FromLocale(locale);
}

std::int32_t LanguageMgr::DeviceLanguage() {
#ifdef __EMSCRIPTEN__
  // A tag that does not fit is cut to 63 bytes and the terminator; an empty one falls through to
  // the environment variables.
  char tag[64] = {};
  reaper_browser_language(tag, static_cast<int>(sizeof tag));
  if (tag[0]) return SystemLanguageFromLocale(tag);
#endif
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty variable decides even if it names no language: LC_ALL "C" gives kUnknown
    // although LANG says "de_DE".
    if (value && *value) return SystemLanguageFromLocale(value);
  }
  return kUnknown;
}

void LanguageMgr::Init() {
  languageDic = {
      {10, "English"},   {40, "简体中文"},         {41, "繁體中文"}, {15, "Deutsch"}, {34, "Español"},
      {14, "français"},  {20, "Bahasa Indonesia"}, {21, "Italiano"}, {22, "日本語"},  {23, "한국인"},
      {28, "português"}, {30, "русский"},          {36, "ไทย"},      {37, "Türk"},    {39, "Tiếng Việt"},
  };
  std::int32_t language = kUnknown;
  if (LocalSave::HasKey(CUR_LANGUAGE_KEY)) {
    language = LocalSave::GetInt(CUR_LANGUAGE_KEY, kUnknown);
    // A value of the wrong kind reads as kUnknown (42), which the map lacks, so it is warned about
    // and replaced too.
    if (languageDic.count(language) == 0) {
      Log::Warning("the stored language " + std::to_string(language) +
                   " is none the game knows; the device's language (or English) is taken instead");
      language = kUnknown;
    }
  }
  if (language == kUnknown) {
    language = DeviceLanguage();
    if (language == kChinese) language = kChineseSimplified;
    // Catches kUnknown as well as known but unsupported languages, such as Dutch (9).
    if (languageDic.count(language) == 0) language = kEnglish;
  }
  // This also stores a language taken from the device, so later starts find the key and no longer
  // ask the device.
  SetCurLang(language);
}

void LanguageMgr::SetCurLang(std::int32_t v) {
  // Set before the message goes out: handlers run inside SendMsg and may read CurLang.
  curLang = v;
  LocalSave::SetInt(CUR_LANGUAGE_KEY, v);
  Send::SendMsg(SendType::LangChange, Send::Empty());
}

}  // namespace reaper
