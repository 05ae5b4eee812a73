#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/core/Singleton.h"

namespace reaper {

// The current language, as a system-language number (10 English, 15 German,
// 40 simplified and 41 traditional Chinese...). Chosen once at start: the
// saved choice, else the device's language when supported, else English.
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

  // The device's language from LC_ALL, LC_MESSAGES, then LANG (the first one
  // set and not empty), as a system-language number; kUnknown when none says.
  static std::int32_t DeviceLanguage();
  // "de_DE.UTF-8" -> 15, "zh_TW" -> 41, "zh" -> 6, "C" -> kUnknown.
  static std::int32_t SystemLanguageFromLocale(std::string_view locale);

 private:
  std::int32_t curLang = kEnglish;
  std::map<std::int32_t, std::string> languageDic;
};

}  // namespace reaper
