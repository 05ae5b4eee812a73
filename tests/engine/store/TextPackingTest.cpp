// The save line's own pieces: the compressor gives back exactly what it was
// given, whatever the bytes, and refuses packed data that was cut or changed
// without reading or writing past its buffers; base64 and the checksum match
// their standard forms.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Random.h"
#include "engine/store/TextPacking.h"

namespace reaper {
namespace {

using namespace TextPacking;

std::string KeysLike(int worlds) {
  std::string s;
  for (int w = 1; w <= worlds; ++w)
    for (int g = 0; g < 10; ++g)
      s += "Grave_" + std::to_string(w) + "_" + std::to_string(g) + "_LEVEL\t" + std::to_string((w * 7 + g) % 25 + 1) +
           "\nGrave_" + std::to_string(w) + "_" + std::to_string(g) + "_UNLOCK_STATE\tUnlock\n";
  return s;
}

TEST(TextPacking, PackedBytesUnpackToExactlyTheInput) {
  Random random(7);
  std::string noise;
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>(random.Range(0, 256));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"shorter than a match", "abc"},
      {"one long run", std::string(70000, 'x')},  // overlapping matches, lengths past 255
      {"keys of a save", KeysLike(5)},
      {"noise", noise},
      {"noise twice, past the offset's reach", noise + std::string(66000, '\0') + noise},
      {"every byte value",
       [] {
         std::string all;
         for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
         return all + all;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string packed = LzPack(c.bytes);
    const auto back = LzUnpack(packed, c.bytes.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.bytes);
  }
  // Repetitive text, as a save is, packs well below its size.
  const std::string keys = KeysLike(5);
  EXPECT_LT(LzPack(keys).size(), keys.size() / 3);
}

TEST(TextPacking, UnpackRefusesDataThatWasCutChangedOrClaimsAnotherSize) {
  const std::string text = KeysLike(2);
  const std::string packed = LzPack(text);
  ASSERT_GT(packed.size(), 20u);
  for (std::size_t cut = 0; cut < packed.size(); ++cut)
    EXPECT_FALSE(LzUnpack(packed.substr(0, cut), text.size()).has_value()) << "cut at " << cut;
  EXPECT_FALSE(LzUnpack(packed, text.size() - 1).has_value());
  EXPECT_FALSE(LzUnpack(packed, text.size() + 1).has_value());
  // A match reaching before the start: token "no literals, match 4", offset 1.
  EXPECT_FALSE(LzUnpack(std::string("\x00\x01\x00", 3), 4).has_value());
  EXPECT_FALSE(LzUnpack(std::string("\x10"
                                    "a"
                                    "\x00\x00",
                                    4),
                        5)
                   .has_value())
      << "offset 0";
  // Every single changed byte either fails or unpacks to some text of the
  // declared size (the line's checksum catches the rest); none may crash.
  for (std::size_t i = 0; i < packed.size(); ++i) {
    std::string changed = packed;
    changed[i] = static_cast<char>(changed[i] ^ 0x5A);
    if (const auto out = LzUnpack(changed, text.size())) {
      EXPECT_EQ(out->size(), text.size());
    }
  }
}

TEST(TextPacking, Base64AndCrc32MatchTheirStandardForms) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
  const std::pair<const char*, const char*> known[] = {
      {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
      {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}};
  for (const auto& [plain, coded] : known) {
    EXPECT_EQ(Base64Encode(plain), coded) << plain;
    EXPECT_EQ(Base64Decode(coded), std::string(plain)) << coded;
  }
  EXPECT_EQ(Base64Decode("Zm8="), std::string("fo")) << "padding from another encoder";
  for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zm=8", "Zm 9v"}) EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
}

}  // namespace
}  // namespace reaper
