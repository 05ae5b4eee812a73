/*
 * Checks the conversion between numbers and text in both directions: strict parsing, floats that
 * read back exactly, and doubles printed as printf does. Tables cover the parsers, and thousands
 * of generated doubles are compared with snprintf. The last test switches the numeric locale of
 * the whole process and puts it back, which matters because the printf comparison relies on the C
 * locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/store/NumberText.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

TEST(NumberText, ParseDoubleAcceptsDecimalNumbersOnly) {
  struct Row {
    const char* text;
    std::optional<double> expected;
  };
  // Blanks around a number are accepted, but the rest must be used up entirely: "1e" is not read
  // as 1. "1e400" is beyond the range of a double and gives no value instead of infinity, while
  // the tiny subnormal near 4.9E-324 is kept.
  const Row rows[] = {
      {"0", 0.0},
      {"-2.5", -2.5},
      {" 1E-05\n", 1e-05},
      {"1.23456789012346E+17", 123456789012346000.0},
      {"1e20", 1e20},
      {".5", 0.5},
      {"5.", 5.0},
      {"+3", 3.0},
      {"4.94065645841247E-324", 4.94065645841247E-324},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"1,5", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e", std::nullopt},
      {"1e400", std::nullopt},
      {"--1", std::nullopt},
      {"1 2", std::nullopt},
      {".", std::nullopt},
      {"12abc", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("text \"") + row.text + "\"");
    EXPECT_EQ(NumberText::ParseDouble(row.text), row.expected);
  }
}

TEST(NumberText, ParseInt64CoversTheWholeRangeAndNothingElse) {
  struct Row {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  // The minimum has no positive counterpart in 64 bits, so it cannot be read as a positive int64
  // and then negated. One past the maximum is refused, not wrapped, and "1.0" is refused although
  // its value is whole.
  const Row rows[] = {
      {"0", 0},
      {"1766400000", 1766400000},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {" 42 ", 42},
      {"+7", 7},
      {"9223372036854775808", std::nullopt},
      {"1.0", std::nullopt},
      {"1E+5", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("text \"") + row.text + "\"");
    EXPECT_EQ(NumberText::ParseInt64(row.text), row.expected);
  }
}

TEST(NumberText, RoundTripFloatsReadBackExactly) {
  const float values[] = {0.1f,
                          1.0f / 3.0f,
                          -0.0f,
                          16777217.0f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min()};
  for (const float v : values) {
    const std::string text(NumberText::RoundTrip(v).View());
    SCOPED_TRACE(text);
    // The text only has to single out the float: "0.1" parsed as a double is not equal to 0.1f,
    // but narrowing it to float gives 0.1f again.
    const auto back = NumberText::ParseDouble(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(static_cast<float>(*back), v);
    // -0.0 equals 0.0, so only the sign bit shows whether the minus survived.
    EXPECT_EQ(std::signbit(static_cast<float>(*back)), std::signbit(v));
  }
  EXPECT_EQ(NumberText::RoundTrip(0.5f).View(), "0.5");
}

// General must be exactly printf's "%.<n>G" (in the C locale, which tests run
// in), whichever way it is computed.
TEST(NumberText, GeneralMatchesPrintf) {
  std::mt19937_64 random(7);
  // Several values sit where %G changes its form. With 15 digits, 1e14 is written out in full and
  // 1e15 becomes "1E+15", as does 999999999999999.9 once it is rounded.
  const double fixed[] = {0.0,
                          -0.0,
                          0.5,
                          1e-5,
                          1e-4,
                          1e15,
                          1e14,
                          999999999999999.9,
                          123456789012345678.0,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::denorm_min()};
  std::vector<double> values(std::begin(fixed), std::end(fixed));
  while (values.size() < 20000) {
    // Random bit patterns reach all magnitudes, subnormals included; NaN and infinity are left
    // out.
    const std::uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    // The 52 bits left by the shift convert to double exactly, giving amounts up to about 4.5e12
    // in steps of a thousandth.
    values.push_back(static_cast<double>(static_cast<std::int64_t>(bits >> 12)) / 1000.0);
  }
  for (const int digits : {1, 6, 15, 17}) {
    for (const double v : values) {
      char printed[64];
      std::snprintf(printed, sizeof printed, "%.*G", digits, v);
      ASSERT_EQ(NumberText::General(v, digits).View(), printed) << "digits " << digits;
    }
  }
}

// Saves written on a phone set to German must read back anywhere: the
// decimal point is "." whatever the process locale says.
TEST(NumberText, IgnoresTheProcessLocale) {
  const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"};
  // Copied into a string because later setlocale calls may overwrite the text returned here.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  const char* found = nullptr;
  for (const char* name : locales)
    if (std::setlocale(LC_NUMERIC, name)) {
      found = name;
      break;
    }
  // Machines without a generated German locale build one for this test
  // (the glibc locale sources come with Debian's locales package).
  test::TempDir localeDir;
  if (!found) {
    const std::string cmd =
        "localedef -i de_DE -f UTF-8 '" + (localeDir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) {
      setenv("LOCPATH", localeDir.Path().c_str(), 1);
      if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) found = "de_DE.UTF-8 (built for the test)";
    }
  }
  if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed and localedef could not build one";
  char probe[16];
  // Proves that the locale really changes what printf writes; otherwise the checks below could
  // pass without testing anything.
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  ASSERT_STREQ(probe, "2,5") << "the locale " << found << " does not use a decimal comma";
  const std::string general(NumberText::General(-2.5, 15).View());
  const std::string small(NumberText::General(1e-05, 15).View());
  const std::string roundTrip(NumberText::RoundTrip(0.25f).View());
  const auto parsed = NumberText::ParseDouble("0.5");
  // The results are collected first and the locale is put back before they are compared, so a
  // failed check cannot leave it switched for later tests.
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(general, "-2.5") << found;
  EXPECT_EQ(small, "1E-05") << found;
  EXPECT_EQ(roundTrip, "0.25") << found;
  EXPECT_EQ(parsed, 0.5) << found;
}

}  // namespace
}  // namespace reaper
