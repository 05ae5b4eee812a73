#include <gtest/gtest.h>

#include <string>

#include "engine/base/JsonNesting.h"

namespace reaper {
namespace {

TEST(JsonNestingTest, CountsOnlyBracketsOutsideStrings) {
  struct Case {
    const char* text;
    int maxDepth;
    bool exceeds;
  };
  const Case cases[] = {
      {R"({"a":[1,{"b":2}]})", 3, false},
      {R"({"a":[1,{"b":2}]})", 2, true},
      {"[[],[],[]]", 2, false},  // siblings do not add up
      {R"({"a":"[[[[[[{{{{"})", 1, false},
      // An escaped quote does not end the string; an escaped backslash before
      // a quote does.
      {R"({"a":"\"[[[[["})", 1, false},
      {R"(["\\",[[1]]])", 2, true},
      {R"(["\\",[[1]]])", 3, false},
      {"]]]][[", 2, false},  // stray closers do not lower the count below 0
      {"", 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonNesting::Exceeds(c.text, c.maxDepth), c.exceeds) << c.text;
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_TRUE(JsonNesting::Exceeds(deep, 64));
  EXPECT_FALSE(JsonNesting::Exceeds(deep, 100000));
}

}  // namespace
}  // namespace reaper
