/*
 * Turns a locale or language tag into a language number by plain text matching. FromLocale lowers
 * the text, cuts off the language part and looks it up in a fixed table; Chinese alone goes on to
 * its script or region. FromCode builds on that result and narrows it to the supported list.
 */
#include "game/core/LanguageCodes.h"

#include <string>

namespace reaper::LanguageCodes {
namespace {

struct LanguageCode {
  std::string_view code;  // ISO 639-1, lower case
  // Not unique: "he" and "iw" share 17, so a number does not lead back to one code.
  std::int32_t number;
};

// Every language the platform numbers, so that an unsupported one (Dutch, 9)
// is told apart from an unknown one; only the supported set is kept.
constexpr LanguageCode kCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15},
    {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21},
    {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"nn", 26}, {"pl", 27},
    {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sh", 31}, {"hr", 31}, {"sr", 31}, {"sk", 32}, {"sl", 33},
    {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

// Changes ASCII letters only, so the result does not depend on the process locale.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::int32_t FromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], or a BCP 47 tag (zh-Hant-TW).
  const std::string l = Lower(locale);
  // Without a separator `cut` is npos: "C" becomes "c" with an empty rest, matches no entry and
  // ends as kUnknown.
  const std::size_t cut = l.find_first_of("_-.@");
  const std::string lang = l.substr(0, cut);
  const std::string rest = cut == std::string::npos ? std::string() : l.substr(cut);
  for (const LanguageCode& c : kCodes) {
    if (c.code != lang) continue;
    if (c.number != kChinese) return c.number;
    // The underscore form counts only right after the language, the hyphen form anywhere:
    // "zh_TW.UTF-8" leaves "_tw.utf-8", "zh-Hant-TW" leaves "-hant-tw".
    if (rest.find("hant") != std::string::npos || rest.find("_tw") == 0 || rest.find("-tw") != std::string::npos ||
        rest.find("_hk") == 0 || rest.find("-hk") != std::string::npos || rest.find("_mo") == 0 ||
        rest.find("-mo") != std::string::npos)
      return kChineseTraditional;
    if (rest.find("hans") != std::string::npos || rest.find("_cn") == 0 || rest.find("-cn") != std::string::npos ||
        rest.find("_sg") == 0 || rest.find("-sg") != std::string::npos)
      return kChineseSimplified;
    return kChinese;
  }
  return kUnknown;
}

std::int32_t FromCode(std::string_view code) {
  std::int32_t language = FromLocale(code);
  if (language == kChinese) language = kChineseSimplified;
  // "nl" arrives here as 9, which the list lacks, so it ends as kUnknown.
  for (std::int32_t supported : kListOrder)
    if (supported == language) return language;
  return kUnknown;
}

}  // namespace reaper::LanguageCodes
