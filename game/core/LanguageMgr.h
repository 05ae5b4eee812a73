#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Singleton.h"

namespace reaper {

// The current language, as a system-language number (10 English, 15 German,
// 40 simplified and 41 traditional Chinese...). Chosen once at start: the
// saved choice, else the device's language when supported, else English. A
// saved number that is no language at all falls back the same way, warned.
class LanguageMgr : public Singleton<LanguageMgr> {
 public:
  static constexpr std::string_view CUR_LANGUAGE_KEY = "CurLanguage";
  static constexpr std::int32_t kEnglish = 10;
  static constexpr std::int32_t kChinese = 6;  // no script given
  static constexpr std::int32_t kChineseSimplified = 40;
  static constexpr std::int32_t kChineseTraditional = 41;
  static constexpr std::int32_t kUnknown = 42;

  // Start-up step 1. Sends LangChange once, with the chosen language stored.
  void Init();
  void Clear() {}
  void InitMsg() {}
  void ClearMsg() {}

  std::int32_t CurLang() const { return curLang; }
  // Stores `v` under "CurLanguage" and sends LangChange, even when unchanged.
  void SetCurLang(std::int32_t v);
  void SwitchLanguage(std::int32_t language) { SetCurLang(language); }

  // Supported language number -> its name in that language.
  const std::map<std::int32_t, std::string>& LanguageDic() const { return languageDic; }

  // The languages the player may pick: English, then each language the
  // language table holds texts for, in the order of LanguageDic's numbers
  // as the settings list shows them.
  std::vector<std::int32_t> OfferedLanguages() const;
  // The display name of a supported language ("日本語"); empty otherwise.
  std::string DisplayName(std::int32_t language) const;

  // A language code as people write it ("zh", "zh-TW", "ja", "pt_BR") as a
  // supported language number, plain Chinese read as simplified; kUnknown
  // for anything else.
  static std::int32_t FromCode(std::string_view code);

  // The device's language (in the browser navigator.language, elsewhere
  // from LC_ALL, LC_MESSAGES, then LANG (the first one
  // set and not empty), as a system-language number; kUnknown when none says.
  static std::int32_t DeviceLanguage();
  // "de_DE.UTF-8" -> 15, "zh_TW" -> 41, "zh" -> 6, "C" -> kUnknown.
  static std::int32_t SystemLanguageFromLocale(std::string_view locale);

 private:
  std::int32_t curLang = kEnglish;
  std::map<std::int32_t, std::string> languageDic;
};

}  // namespace reaper
