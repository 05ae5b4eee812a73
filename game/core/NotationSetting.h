#pragma once

#include <optional>
#include <string_view>

namespace reaper {

// How the game writes large numbers (ToolMgr::ACNum): Short with the units
// table's suffixes ("1.23K", "4.56ab"), Scientific ("1.23e45") or
// Engineering, whose exponent is a multiple of three ("123e42").
enum class Notation { Short, Scientific, Engineering };

// The settings window's "Notation" choice, kept in the store as "Notation"
// ("short", "scientific", "engineering"; short for a new player, and for a
// value it does not know, with a warning). Only what the player reads
// follows it: the stored gold and the analytics log keep their own forms.
namespace NotationSetting {

inline constexpr const char* kKey = "Notation";

// Reads the stored choice and applies it.
void Load();
Notation Current();
// Applies and stores.
void Set(Notation notation);
// Applies for this run only (tests, the default at shut-down).
void Apply(Notation notation);
std::optional<Notation> Parse(std::string_view name);
const char* Name(Notation notation);
// The choice's caption, a language key whose English text is the key itself.
const char* Caption(Notation notation);

}  // namespace NotationSetting
}  // namespace reaper
