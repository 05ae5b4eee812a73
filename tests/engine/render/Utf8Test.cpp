/*
 * Decodes byte strings one code point at a time and compares the result with a table of valid and
 * broken UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Utf8.h"

namespace reaper::test {
namespace {

std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t before = i;
    // Next takes i by reference and moves it past what it has read. The loop has no step of its
    // own, so it ends only because of that.
    out.push_back(Utf8::Next(text, i));
    EXPECT_GT(i, before) << "decoding must always move on";
  }
  return out;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<char32_t> expected;
};

TEST(Utf8, DecodesWellFormedTextAndReplacesEachBadByte) {
  constexpr char32_t R = Utf8::kReplacement;
  // Where a sequence is broken, each of its bytes counts by itself: the cut-off \xE9\x87 gives two
  // replacements, not one. Some literals are split because a hex escape would otherwise swallow a
  // following letter such as b.
  const Case cases[] = {
      {"ascii", "Gold", {U'G', U'o', U'l', U'd'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"chinese", "\xE9\x87\x91\xE5\xB8\x81", {0x91D1, 0x5E01}},  // 金币
      {"four bytes", "\xF0\x9F\x92\xB0", {0x1F4B0}},
      {"stray continuation",
       "a\x80"
       "b",
       {U'a', R, U'b'}},
      {"truncated at the end", "\xE9\x87", {R, R}},
      {"lead without continuation",
       "\xE9"
       "ab",
       {R, U'a', U'b'}},
      {"overlong slash", "\xC0\xAF", {R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"invalid lead",
       "\xFF"
       "x",
       {R, U'x'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes), c.expected);
    // Counting must agree with decoding on broken input too, with one for each replacement.
    EXPECT_EQ(Utf8::CountCodepoints(c.bytes), c.expected.size());
  }
}

}  // namespace
}  // namespace reaper::test
