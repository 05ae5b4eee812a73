/*
 * Checks how sprites are found, cached, refused and given their border settings, using small
 * picture and settings files written for each test. The library and the resources root are shared
 * by the whole process, so the fixture points the root at a temporary folder, empties the library
 * around each test and puts the old root back. Tests write files first and then ask for the sprite
 * by name, comparing addresses to show that one entry is shared and capturing the log to see why a
 * file was refused. A last test covers writing, reading and flipping a bitmap without the library.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/Bitmap.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/Resources.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper::test {
namespace {

// A resources root of our own with a red 8x4 sprite at Atlas/Test/red.png.
class SpriteLibraryTest : public ::testing::Test {
 protected:
  // The old root is saved before it is replaced, and the library is cleared so that a sprite
  // loaded by an earlier test cannot answer for the same name here.
  void SetUp() override {
    previousRoot = Resources::Root();
    Resources::SetRoot(dir.Path());
    SpriteLibrary::Clear();
    WriteSprite("Test/red", Bitmap::Solid(8, 4, {1, 0, 0, 1}));
  }
  void TearDown() override {
    SpriteLibrary::Clear();
    Resources::SetRoot(previousRoot);
  }
  // ASSERT_TRUE returns only from this helper, so a test goes on after a failed write, though it
  // is already marked as failed.
  void WriteSprite(const std::string& path, const Bitmap& b) {
    std::string error;
    ASSERT_TRUE(b.WritePng(dir / ("Atlas/" + path + ".png"), error)) << error;
  }
  // An ofstream does not create folders. Writing under Atlas/Test works because SetUp has already
  // put red.png there.
  void WriteText(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }

  TempDir dir;
  std::filesystem::path previousRoot;
};

TEST_F(SpriteLibraryTest, EveryWayOfNamingASpriteFindsTheSameLoadedPicture) {
  const SpriteAsset& a = SpriteLibrary::Get("Test/red");
  EXPECT_FALSE(a.missing);
  EXPECT_EQ(a.path, "Atlas/Test/red");
  ASSERT_EQ(a.bitmap.width, 8);
  ASSERT_EQ(a.bitmap.height, 4);
  // The last pixel of the 8x4 picture, so a wrong size or row length would show here.
  EXPECT_EQ(a.bitmap.At(7, 3)[0], 255);
  EXPECT_EQ(a.bitmap.At(7, 3)[1], 0);
  // Comparing addresses, not contents, proves that each spelling leads to the same entry and not
  // to a second copy.
  EXPECT_EQ(&SpriteLibrary::Get("Atlas/Test/red"), &a);
  EXPECT_EQ(&SpriteLibrary::Get("Atlas/Test/red.png"), &a);
  EXPECT_EQ(&SpriteLibrary::Get("Test", "red"), &a);
  EXPECT_EQ(SpriteLibrary::Find("Test/red"), &a);
}

TEST_F(SpriteLibraryTest, AMissingSpriteLogsOnceAndShowsTheChecker) {
  LogCapture log;
  EXPECT_EQ(SpriteLibrary::Find("Test/nothing"), nullptr);
  EXPECT_TRUE(log.Lines().empty()) << "Find is quiet: its caller logs in its own words";

  const SpriteAsset& missing = SpriteLibrary::Get("Test/nothing");
  SpriteLibrary::Get("Test/nothing");
  SpriteLibrary::Get("Test", "nothing");
  EXPECT_TRUE(missing.missing);
  // Three requests under two spellings give one log line, so the failure is remembered under the
  // full path.
  EXPECT_EQ(log.Count("Atlas/Test/nothing"), 1) << log.Dump();
  ASSERT_FALSE(missing.bitmap.Empty());
  bool magenta = false, black = false;
  for (int y = 0; y < missing.bitmap.height; ++y)
    for (int x = 0; x < missing.bitmap.width; ++x) {
      const std::uint8_t* p = missing.bitmap.At(x, y);
      magenta = magenta || (p[0] == 255 && p[1] == 0 && p[2] == 255);
      black = black || (p[0] == 0 && p[1] == 0 && p[2] == 0);
    }
  EXPECT_TRUE(magenta && black);
  // Asked again after Get has made the placeholder, since Find must not return that entry.
  EXPECT_EQ(SpriteLibrary::Find("Test/nothing"), nullptr) << "a placeholder is never handed out as the sprite";
}

TEST_F(SpriteLibraryTest, DamagedFilesAndEscapingPathsGetThePlaceholder) {
  WriteText("Atlas/Test/broken.png", "this is not a picture");
  LogCapture log;
  EXPECT_TRUE(SpriteLibrary::Get("Test/broken").missing);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a readable PNG")) << log.Dump();
  EXPECT_TRUE(SpriteLibrary::Get("../outside").missing);
  EXPECT_TRUE(log.Contains("leaves the assets folder")) << log.Dump();
}

// A PNG whose header is larger than any picture the game draws is refused
// from its header, before stb_image asks for the pixels' memory.
TEST_F(SpriteLibraryTest, OversizePicturesAreRefusedFromTheirHeader) {
  // One pixel in the other direction keeps these pictures small and tests the limit on each side
  // separately.
  WriteSprite("Test/wide", Bitmap::Solid(Bitmap::kMaxSide + 1, 1, {1, 1, 1, 1}));
  WriteSprite("Test/tall", Bitmap::Solid(1, Bitmap::kMaxSide * 2, {1, 1, 1, 1}));
  // A header alone claiming 23170 x 23170 RGBA (2 GiB) and a 1-byte IDAT.
  std::string huge("\x89PNG\r\n\x1a\n", 8);
  // Appends one PNG chunk: a big-endian length that counts only the data, the four-letter type,
  // the data, and four zero bytes in the place of the CRC.
  const auto chunk = [&huge](const char* type, const std::string& data) {
    const auto n = static_cast<std::uint32_t>(data.size());
    huge += {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
    huge += std::string(type, 4) + data + std::string(4, '\0');
  };
  // The explicit length of 13 is needed because the literal starts with a zero byte and would
  // otherwise end there. 0x5a82 is 23170, and 23170 * 23170 * 4 is 2147395600 bytes, just under 2
  // GiB.
  chunk("IHDR", std::string("\x00\x00\x5a\x82\x00\x00\x5a\x82\x08\x06\x00\x00\x00", 13));
  chunk("IDAT", std::string(1, '\0'));
  chunk("IEND", "");
  std::ofstream(dir / "Atlas/Test/huge.png", std::ios::binary) << huge;

  for (const char* name : {"Test/wide", "Test/tall", "Test/huge"}) {
    SCOPED_TRACE(name);
    // A new capture for each name, so that a warning about one picture cannot satisfy the check
    // for the next.
    LogCapture log;
    const SpriteAsset& sprite = SpriteLibrary::Get(name);
    EXPECT_TRUE(sprite.missing);
    // None of the three pictures is 32 wide, so this width can only come from the placeholder.
    EXPECT_EQ(sprite.bitmap.width, 32) << "the checker stands in";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a picture may be; not decoded")) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, name)) << log.Dump();
  }
  // The largest allowed side still loads.
  WriteSprite("Test/edge", Bitmap::Solid(Bitmap::kMaxSide, 2, {1, 1, 1, 1}));
  EXPECT_FALSE(SpriteLibrary::Get("Test/edge").missing);
}

// A PNG cut inside a chunk is refused before stb sizes a buffer by the
// chunk's claimed length.
TEST_F(SpriteLibraryTest, APictureCutShortIsRefused) {
  std::ifstream in(dir / "Atlas/Test/red.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Makes sure the fixed offsets used below exist in the file.
  ASSERT_GT(bytes.size(), 60u);
  // The IDAT chunk (after the 8-byte signature and 25-byte IHDR) claims a gigabyte.
  ASSERT_EQ(bytes.substr(37, 4), "IDAT");
  // The chunk's length fills bytes 33 to 36, just before its type at 37. Setting the highest byte
  // to 0x40 makes it at least 0x40000000, or 1073741824.
  bytes[33] = '\x40';
  std::ofstream(dir / "Atlas/Test/cut.png", std::ios::binary) << bytes;
  LogCapture log;
  EXPECT_TRUE(SpriteLibrary::Get("Test/cut").missing);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "a chunk runs past its end")) << log.Dump();
}

TEST_F(SpriteLibraryTest, NineSliceBordersComeFromTheSettingsFile) {
  WriteSprite("Test/panel", Bitmap::Solid(64, 64, {1, 1, 1, 1}));
  WriteText("Atlas/Test/panel.json", R"({"border": [10, 12, 14, 16]})");
  const SpriteAsset& panel = SpriteLibrary::Get("Test/panel");
  EXPECT_EQ(panel.border, (std::array<float, 4>{10, 12, 14, 16}));
  // The settings file gives no pixelsPerUnit, so this is the default.
  EXPECT_EQ(panel.pixelsPerUnit, 1.0f);

  WriteSprite("Test/sharp", Bitmap::Solid(128, 128, {1, 1, 1, 1}));
  WriteText("Atlas/Test/sharp.json", R"({"border": [20, 20, 20, 20], "pixelsPerUnit": 2})");
  EXPECT_EQ(SpriteLibrary::Get("Test/sharp").pixelsPerUnit, 2.0f);
  {
    // The block ends this capture before the one for the odd sprite begins.
    WriteSprite("Test/tiny", Bitmap::Solid(16, 16, {1, 1, 1, 1}));
    WriteText("Atlas/Test/tiny.json", R"({"border": [4, 4, 4, 4], "pixelsPerUnit": 0})");
    LogCapture log;
    const SpriteAsset& tiny = SpriteLibrary::Get("Test/tiny");
    EXPECT_EQ(tiny.pixelsPerUnit, 1.0f) << "zero would make the corners endless";
    EXPECT_EQ(tiny.border, (std::array<float, 4>{4, 4, 4, 4})) << "the border itself is good";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "pixelsPerUnit")) << log.Dump();
  }

  WriteSprite("Test/odd", Bitmap::Solid(64, 64, {1, 1, 1, 1}));
  // Three entries instead of four, one negative and one not a number. The border is dropped as a
  // whole, so even the valid 10 is not kept.
  WriteText("Atlas/Test/odd.json", R"({"border": [10, -1, "x"]})");
  LogCapture log;
  const SpriteAsset& odd = SpriteLibrary::Get("Test/odd");
  EXPECT_FALSE(odd.missing) << "bad settings do not lose the picture";
  EXPECT_EQ(odd.border, (std::array<float, 4>{}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "odd.json")) << log.Dump();
}

TEST(Bitmap, PngRoundTripAndRowFlip) {
  TempDir dir;
  Bitmap b = Bitmap::Solid(3, 2, {0, 0, 1, 1});
  // Pixels are stored as RGBA bytes from the top row down, so this turns one blue pixel magenta
  // and makes the top row differ from the bottom one.
  b.pixels[0] = 255;  // top-left red channel
  std::string error;
  // The sub folder does not exist yet in the new temporary folder, so WritePng has to create it.
  ASSERT_TRUE(b.WritePng(dir / "sub/b.png", error)) << error;
  auto back = Bitmap::LoadPng(dir / "sub/b.png", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->pixels, b.pixels);
  // Flips in place: with two rows, the marked pixel moves from (0, 0) to (0, 1).
  back->FlipRows();
  EXPECT_EQ(back->At(0, 1)[0], 255) << "the top row went to the bottom";
  EXPECT_EQ(back->At(0, 0)[0], 0);

  EXPECT_FALSE(Bitmap::LoadPng(dir / "none.png", error));
  EXPECT_FALSE(Bitmap().WritePng(dir / "empty.png", error));
  EXPECT_NE(error.find("empty"), std::string::npos);
}

}  // namespace
}  // namespace reaper::test
