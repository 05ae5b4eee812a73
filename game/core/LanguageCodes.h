#pragma once

#include <cstdint>
#include <string_view>

// Language codes and locales as system-language numbers (10 English, 15
// German, 40 simplified Chinese...). Plain functions of text with nothing
// else behind them, so the command line can read a language code too.
namespace reaper::LanguageCodes {

inline constexpr std::int32_t kChinese = 6;  // no script given
inline constexpr std::int32_t kChineseSimplified = 40;
inline constexpr std::int32_t kChineseTraditional = 41;
inline constexpr std::int32_t kUnknown = 42;

// The fifteen languages the game supports, English first, as the settings
// list orders them.
inline constexpr std::int32_t kListOrder[] = {10, 40, 41, 15, 34, 14, 20, 21, 22, 23, 28, 30, 36, 37, 39};

// "de_DE.UTF-8" -> 15, "zh_TW" -> 41, "zh" -> 6, "C" -> kUnknown; BCP 47 tags
// ("zh-Hant-TW") read the same.
std::int32_t FromLocale(std::string_view locale);
// A code as people write it ("zh", "zh-TW", "ja", "pt_BR") as one of the
// supported numbers, plain Chinese read as simplified; kUnknown otherwise.
std::int32_t FromCode(std::string_view code);

}  // namespace reaper::LanguageCodes
