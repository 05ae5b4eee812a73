#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace reaper {

template <class E>
struct EnumName {
  E value;
  std::string_view name;
};

// The member names of a game enumeration, declared once next to it with
// REAPER_ENUM_NAMES. Saves store enumerations by these names, so renaming a
// member makes old saves read the default at that key.
template <class E>
struct EnumNames;

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires {
  EnumNames<E>::kTypeName;
  EnumNames<E>::kEntries;
};

namespace detail {
template <class E, std::size_t N>
constexpr bool EnumNamesAreUnique(const EnumName<E> (&entries)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (entries[i].name.empty()) return false;
    for (std::size_t j = i + 1; j < N; ++j)
      if (entries[i].name == entries[j].name) return false;
  }
  return true;
}
}  // namespace detail

// The enumeration's type name as declared ("UnlockState"), for log lines.
template <HasEnumNames E>
constexpr std::string_view EnumTypeName() {
  return EnumNames<E>::kTypeName;
}

// The member's name; a value with no name is written as its decimal number
// ("7"), which EnumFromName reads back.
template <HasEnumNames E>
std::string EnumToName(E value) {
  for (const auto& entry : EnumNames<E>::kEntries)
    if (entry.value == value) return std::string(entry.name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The member named exactly `text` (case-sensitive), or the value of a decimal
// number that fits the underlying type; nullopt for anything else.
template <HasEnumNames E>
std::optional<E> EnumFromName(std::string_view text) {
  for (const auto& entry : EnumNames<E>::kEntries)
    if (entry.name == text) return entry.value;
  if (text.empty()) return std::nullopt;
  using U = std::underlying_type_t<E>;
  U number{};
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, number);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return static_cast<E>(number);
}

}  // namespace reaper

// Declares the names of enumeration E; write it in namespace reaper, right
// after the enumeration:
//   REAPER_ENUM_NAMES(UnlockState, {UnlockState::Lock, "Lock"}, {UnlockState::WaitLock, "WaitLock"},
//                     {UnlockState::Unlock, "Unlock"});
// Names must be unique and non-empty (checked at compile time); two names for
// one value are allowed, the first is the one written.
#define REAPER_ENUM_NAMES(E, ...)                                                   \
  template <>                                                                       \
  struct EnumNames<E> {                                                             \
    static constexpr std::string_view kTypeName = #E;                               \
    static constexpr ::reaper::EnumName<E> kEntries[] = {__VA_ARGS__};              \
    static_assert(::reaper::detail::EnumNamesAreUnique(kEntries),                   \
                  "REAPER_ENUM_NAMES(" #E "): names must be unique and non-empty"); \
  }
