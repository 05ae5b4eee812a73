#pragma once

#include <concepts>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/JsonNesting.h"
#include "engine/store/PrefStore.h"
#include "game/core/EnumNames.h"

namespace reaper {

// What may name a key besides a string: an enumeration value (its member
// name), an integer (its decimal digits) or an object with ToString().
template <class K>
concept SaveKeyObject =
    !std::is_convertible_v<const K&, std::string_view> &&
    (HasEnumNames<K> || (std::is_integral_v<K> && !std::is_same_v<K, bool> && !std::is_same_v<K, char>) ||
     requires(const K& k) {
       { k.ToString() } -> std::convertible_to<std::string>;
     });

template <SaveKeyObject K>
std::string SaveKeyText(const K& key) {
  if constexpr (std::is_enum_v<K>) {
    return EnumToName(key);
  } else if constexpr (std::is_integral_v<K>) {
    return std::to_string(key);
  } else {
    return std::string(key.ToString());
  }
}

// How the game's values are kept in the preference store (PrefStore::Current):
//   int, float, string  as themselves
//   bool                int 1 or 0; reads true exactly when the int is 1
//   double              text, at most 15 significant digits ("0.5", "1E-05",
//                       "1.23456789012346E+17"), so gold past 15 digits
//                       reloads rounded
//   64-bit int          decimal text (time stamps, durations)
//   enumeration         the member's name ("WaitLock")
//   list                {"target":[...]} as JSON text
// A key that holds text which does not parse, or another kind than the one
// asked for, reads as the caller's default with an error line naming the key:
// a damaged value must never stop the game from starting.
//
// Writes stay in memory until SaveAll. Main thread only.
class LocalSave {
 public:
  LocalSave() = delete;

  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int value);
  template <SaveKeyObject K>
  static int GetInt(const K& key, int defaultValue) {
    return GetInt(std::string_view(SaveKeyText(key)), defaultValue);
  }
  template <SaveKeyObject K>
  static void SetInt(const K& key, int value) {
    SetInt(std::string_view(SaveKeyText(key)), value);
  }

  static float GetFloat(std::string_view key, float defaultValue);
  static void SetFloat(std::string_view key, float value);

  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetString(std::string_view key, std::string_view value);

  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);

  // The default is text ("0") like the stored value. NaN and infinities are
  // never written: the key keeps its value and an error is logged.
  static double GetDouble(std::string_view key, std::string_view defaultValue);
  static void SetDouble(std::string_view key, double value);

  static std::int64_t GetLong(std::string_view key, std::string_view defaultValue);
  static void SetLong(std::string_view key, std::int64_t value);

  template <HasEnumNames T>
  static T GetEnum(std::string_view key, std::string_view defaultName);
  template <HasEnumNames T>
  static void SetEnum(std::string_view key, T value) {
    SetString(key, EnumToName(value));
  }

  // A missing key or an empty text is an empty list. T is any type the JSON
  // library converts (numbers, strings, bools, nested vectors, types with
  // to_json/from_json).
  template <class T>
  static std::vector<T> GetList(std::string_view key);
  template <class T>
  static void SetList(std::string_view key, const std::vector<T>& list);

  static bool HasKey(std::string_view key);
  // Writes the store to disk; false (already logged) when that failed.
  static bool SaveAll();
  static void DeleteAll();

  // The text a double is stored as: printf "%.15G" with "." whatever the
  // locale, "0" for both zeros, and magnitudes past 1.79769313486231E+308
  // written as that, so that every written text reads back.
  static std::string DoubleText(double value);

 private:
  static constexpr int kMaxListNesting = 16;
  // The text under `key`; nullptr when the key is missing, or (with an error
  // line ending in `fallback`) when it holds another kind.
  static const std::string* StoredText(std::string_view key, std::string_view fallback);
  // `LocalSave: key "K" holds "T", which is not <what>; <fallback>`.
  static void LogUnparsable(std::string_view key, std::string_view text, std::string_view what,
                            std::string_view fallback);
  static std::string DefaultPhrase(std::string_view defaultText);
  static void LogBadDefault(std::string_view key, std::string_view defaultText, std::string_view what);
};

template <HasEnumNames T>
T LocalSave::GetEnum(std::string_view key, std::string_view defaultName) {
  if (const std::string* text = StoredText(key, DefaultPhrase(defaultName))) {
    if (const auto value = EnumFromName<T>(*text)) return *value;
    LogUnparsable(key, *text, "a member of " + std::string(EnumTypeName<T>()), DefaultPhrase(defaultName));
  }
  if (const auto value = EnumFromName<T>(defaultName)) return *value;
  LogBadDefault(key, defaultName, "a member of " + std::string(EnumTypeName<T>()));
  return T{};
}

template <class T>
std::vector<T> LocalSave::GetList(std::string_view key) {
  const std::string* text = StoredText(key, "using an empty list");
  if (!text || text->empty()) return {};
  // The text comes from the save file: refused before the parser builds a
  // tree deep enough to overflow the stack when it is walked.
  if (JsonNesting::Exceeds(*text, kMaxListNesting)) {
    LogUnparsable(key, text->substr(0, 40) + "...",
                  "a list nested at most " + std::to_string(kMaxListNesting) + " levels deep", "using an empty list");
    return {};
  }
  const nlohmann::json j = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (j.is_object()) {
    const auto target = j.find("target");
    if (target != j.end() && target->is_array()) {
      try {
        return target->get<std::vector<T>>();
      } catch (const nlohmann::json::exception&) {
        // An element of another type: reported below like any other bad text.
      }
    }
  }
  LogUnparsable(key, *text, "a list of the expected kind", "using an empty list");
  return {};
}

template <class T>
void LocalSave::SetList(std::string_view key, const std::vector<T>& list) {
  nlohmann::json j = nlohmann::json::object();
  j["target"] = list;
  SetString(key, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace reaper
