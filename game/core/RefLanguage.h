#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/RefBase.h"
#include "game/core/RefMap.h"

namespace reaper {

// One label key and its text in fourteen languages; the key itself is the
// English text. The start-up does not load this table, so every label shows
// its key; loading "refdata/language" would turn the translations on.
class RefLanguage : public RefBase {
 public:
  static constexpr std::string_view kClassName = "RefLanguage";
  static inline RefMap<std::string, RefLanguage> cacheMap;

  std::string Key, CN, DE, ES, FR, ID, IT, JA, KO, PT, RU, TH, TR, VI, ZH_TW;

  std::string_view GetFirstKeyName() const override { return "Key"; }
  std::string_view ClassName() const override { return kClassName; }
  bool LoadByLine(const TableRow& row, std::int32_t line, std::string& failure) override;

  // The column of `language` (a system-language number); Key for English and
  // for every number without a column.
  const std::string& Column(std::int32_t language) const;

  // The text of `_key` in the current language, or `_key` itself when the
  // table has no text for it. A backslash followed by n becomes a line break.
  static std::string GetValue(std::string_view _key, bool isFormat = false);
  // GetValue, then used as a composite format ("{0}", "{1}"...) with `_obj`.
  static std::string GetValueParam(std::string_view _key, const std::vector<std::string>& _obj);
};

}  // namespace reaper
