/*
 * Checks the name tables that REAPER_ENUM_NAMES attaches to an enum, in both directions between
 * value and text. The first unnamed namespace closes before the macros so that they expand
 * directly in reaper, where they can still see the enums.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/core/EnumNames.h"

namespace reaper {
namespace {
// Unnamed has no entry in the table below, so it is written as "7", and its own identifier does
// not read back.
enum class NamedStep : int { Start = 0, Middle = 5, Finish = 12, Unnamed = 7 };
enum class ByteSized : unsigned char { A = 1 };
}  // namespace

REAPER_ENUM_NAMES(NamedStep, {NamedStep::Start, "Start"}, {NamedStep::Middle, "Middle"}, {NamedStep::Finish, "Finish"});
REAPER_ENUM_NAMES(ByteSized, {ByteSized::A, "A"});

namespace {

static_assert(HasEnumNames<NamedStep>);
static_assert(!HasEnumNames<int>);

TEST(EnumNames, ValuesWriteTheirNamesOrTheirNumber) {
  EXPECT_EQ(EnumToName(NamedStep::Start), "Start");
  EXPECT_EQ(EnumToName(NamedStep::Finish), "Finish");
  EXPECT_EQ(EnumToName(NamedStep::Unnamed), "7");
  EXPECT_EQ(EnumToName(static_cast<NamedStep>(-3)), "-3");
  // A byte-sized enum must come out as a number, not as the character with that code.
  EXPECT_EQ(EnumToName(static_cast<ByteSized>(200)), "200");
  EXPECT_EQ(EnumTypeName<NamedStep>(), "NamedStep");
}

TEST(EnumNames, TextsReadAsExactNamesOrNumbersOnly) {
  struct Row {
    const char* text;
    std::optional<NamedStep> expected;
  };
  const Row rows[] = {
      {"Start", NamedStep::Start},
      {"Middle", NamedStep::Middle},
      {"7", NamedStep::Unnamed},
      {"12", NamedStep::Finish},
      {"-3", static_cast<NamedStep>(-3)},
      {"start", std::nullopt},
      {"Start ", std::nullopt},
      {" Start", std::nullopt},
      {"", std::nullopt},
      {"Unnamed", std::nullopt},
      {"5x", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    EXPECT_EQ(EnumFromName<NamedStep>(row.text), row.expected);
  }
  // 256 does not fit an unsigned char; a plain cast would wrap it to 0.
  EXPECT_EQ(EnumFromName<ByteSized>("256"), std::nullopt) << "beyond the underlying type";
}

}  // namespace
}  // namespace reaper
