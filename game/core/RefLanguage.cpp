/*
 * Loads label translations and turns a key into display text. GetValue finds the record, picks the
 * column for the current language and decodes line breaks; GetValueParam then fills in the
 * placeholders. Whenever no text is found, the key itself is returned, so a label is blank only
 * for an empty key.
 */
#include "game/core/RefLanguage.h"

#include "game/core/LanguageMgr.h"
#include "game/core/UtilText.h"

namespace reaper {

bool RefLanguage::LoadByLine(const TableRow& row, std::int32_t lineNumber, std::string& failure) {
  RefBase::LoadByLine(row, lineNumber, failure);
  Key = GetString("Key");
  CN = GetString("CN");
  DE = GetString("DE");
  ES = GetString("ES");
  FR = GetString("FR");
  ID = GetString("ID");
  IT = GetString("IT");
  JA = GetString("JA");
  KO = GetString("KO");
  PT = GetString("PT");
  RU = GetString("RU");
  TH = GetString("TH");
  TR = GetString("TR");
  VI = GetString("VI");
  ZH_TW = GetString("ZH_TW");
  return true;
}

const std::string& RefLanguage::Column(std::int32_t language) const {
  switch (language) {
    case 40:
      return CN;
    case 41:
      return ZH_TW;
    case 15:
      return DE;
    case 34:
      return ES;
    case 14:
      return FR;
    case 20:
      return ID;
    case 21:
      return IT;
    case 22:
      return JA;
    case 23:
      return KO;
    case 28:
      return PT;
    case 30:
      return RU;
    case 36:
      return TH;
    case 37:
      return TR;
    case 39:
      return VI;
    default:
      // Returning a member keeps the reference valid for as long as the record lives.
      return Key;
  }
}

std::string RefLanguage::GetValue(std::string_view _key, bool /*isFormat*/) {
  if (_key.empty()) return {};
  const RefLanguage* ref = cacheMap.Find(std::string(_key));
  // An unknown key goes back as it is, with any backslash sequences left undecoded.
  if (!ref) return std::string(_key);
  const std::string& cell = ref->Column(LanguageMgr::Instance().CurLang());
  std::string text;
  text.reserve(cell.size());
  for (std::size_t i = 0; i < cell.size(); ++i) {
    // The four characters a, \, n, b become three, with a line break in the middle. A lone
    // backslash at the end is kept.
    if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += cell[i];
    }
  }
  return text.empty() ? std::string(_key) : text;
}

std::string RefLanguage::GetValueParam(std::string_view _key, const std::vector<std::string>& _obj) {
  std::string text = GetValue(_key);
  // Without arguments the text skips formatting, so its braces stay as written.
  if (_obj.empty()) return text;
  return Util::FormatComposite(text, _obj);
}

}  // namespace reaper
