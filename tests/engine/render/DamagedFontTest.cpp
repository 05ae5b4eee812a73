/*
 * Makes damaged copies of two real fonts and checks that the font loader turns each one down. A
 * table pairs a source font with a function that edits its bytes in memory, and big-endian helpers
 * find a font table through the file's directory so that a single field can be overwritten. The
 * test writes each edited copy to a temporary folder, loads it ahead of an intact font and then on
 * its own, and compares the first result with a reference made from the intact font.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper::test {
namespace {

using Bytes = std::vector<unsigned char>;

const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::filesystem::path kSpartan = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";

Bytes ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Font files are big-endian, so the value is built byte by byte and does not depend on the host:
// 00 01 02 03 gives 0x00010203. Nothing checks the range; at + 3 must lie inside b.
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}
void PutU16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<unsigned char>(v >> 8);
  b[at + 1] = static_cast<unsigned char>(v);
}
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  PutU16(b, at, v >> 16);
  PutU16(b, at + 2, v & 0xFFFF);
}

// Where the directory record of `tag` starts (the font is a single face).
std::size_t Record(const Bytes& b, const char* tag) {
  // The table count is a 16-bit value at offset 4, and 16-byte records follow the 12-byte header,
  // so record 2 starts at 12 + 2 * 16 = 44.
  const std::size_t tables = (std::size_t{b[4]} << 8) | b[5];
  for (std::size_t i = 0; i < tables; ++i)
    if (std::memcmp(&b[12 + i * 16], tag, 4) == 0) return 12 + i * 16;
  ADD_FAILURE() << "no " << tag << " table";
  // ADD_FAILURE does not leave the function, so the first record's place is returned as something
  // callers can index.
  return 12;
}
// A record holds tag, checksum, offset and length, four bytes each; the offset at byte 8 counts
// from the start of the file.
std::size_t TableStart(const Bytes& b, const char* tag) { return U32(b, Record(b, tag) + 8); }

// The name also becomes the damaged file's name, so it must hold only characters a file name may
// have.
struct Damage {
  const char* name;
  std::filesystem::path source;
  std::function<void(Bytes&)> apply;
};

// The moved glyf and CFF tables still start inside the file, and it is their length that runs past
// the end: in a 1000-byte file glyf would start at 984. Changing the last letter of a tag to q
// hides that table from a lookup by name.
const Damage kDamages[] = {
    {"cut to a third", kDejaVu, [](Bytes& b) { b.resize(b.size() / 3); }},
    {"first 512 bytes", kDejaVu, [](Bytes& b) { b.resize(512); }},
    {"zero length", kDejaVu, [](Bytes& b) { b.clear(); }},
    {"glyf offset past the end", kDejaVu,
     [](Bytes& b) { PutU32(b, Record(b, "glyf") + 8, static_cast<std::uint32_t>(b.size() - 16)); }},
    {"no cmap table", kDejaVu, [](Bytes& b) { b[Record(b, "cmap") + 3] = 'q'; }},
    {"unknown glyph location format", kDejaVu, [](Bytes& b) { PutU16(b, TableStart(b, "head") + 50, 7); }},
    {"more long metrics than hmtx holds", kDejaVu, [](Bytes& b) { PutU16(b, TableStart(b, "hhea") + 34, 0xFFFF); }},
    {"character map subtable past its table", kDejaVu,
     [](Bytes& b) {
       const std::size_t cmap = TableStart(b, "cmap");
       const std::size_t records = (std::size_t{b[cmap + 2]} << 8) | b[cmap + 3];
       // Each 8-byte record keeps its subtable offset in its last four bytes. All are changed, so
       // no choice of subtable leads to a usable one.
       for (std::size_t i = 0; i < records; ++i) PutU32(b, cmap + 4 + i * 8 + 4, 0x7FFFFF00);
     }},
    {"CFF font cut to a third", kSpartan, [](Bytes& b) { b.resize(b.size() / 3); }},
    {"CFF offset past the end", kSpartan,
     [](Bytes& b) { PutU32(b, Record(b, "CFF ") + 8, static_cast<std::uint32_t>(b.size() - 8)); }},
    {"CFF charstrings offset past its table", kSpartan,
     [](Bytes& b) {
       // The top DICT's CharStrings operand (a 5-byte integer before the
       // operator 17) pointed far beyond the table.
       const std::size_t cff = TableStart(b, "CFF ");
       const std::size_t length = U32(b, Record(b, "CFF ") + 12);
       // The search stays within the first 512 bytes and the table's own length, and stops at the
       // first match.
       for (std::size_t p = cff; p + 6 < cff + 512 && p + 6 < cff + length; ++p)
         if (b[p] == 29 && b[p + 5] == 17) {
           // Byte p is the prefix 29 and stays as it is; the four bytes after it are the number.
           PutU32(b, p + 1, 0x3FFFFFF0);
           return;
         }
       ADD_FAILURE() << "no CharStrings operand found";
     }},
};

// A damaged font is refused with its path in the log, the next font of the
// chain takes its place, and a font with nothing readable draws boxes.
TEST(DamagedFont, IsRefusedLoggedAndTheNextFontIsUsed) {
  ASSERT_TRUE(std::filesystem::is_regular_file(kDejaVu)) << "fonts-dejavu-core is part of the build's packages";
  Font reference;
  std::string error;
  ASSERT_TRUE(reference.AddFace(kDejaVu, error)) << error;
  const Glyph referenceA = reference.GetGlyph(U'A');

  TempDir dir;
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    Bytes bytes = ReadBytes(d.source);
    // Checked before the damage is applied, because one entry empties the bytes on purpose; here
    // empty means the source font could not be read.
    ASSERT_FALSE(bytes.empty());
    d.apply(bytes);
    const std::filesystem::path damaged = dir / (std::string(d.name) + d.source.extension().string());
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // font opens it.
    std::ofstream(damaged, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    LogCapture log;
    Font chain;
    ASSERT_TRUE(chain.AddFirstReadable({damaged, kDejaVu}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, damaged.string())) << log.Dump();
    const Glyph& a = chain.GetGlyph(U'A');
    EXPECT_TRUE(a.visible);
    EXPECT_FALSE(a.missing);
    EXPECT_EQ(a.advance, referenceA.advance) << "the fallback face draws the letter";
    EXPECT_EQ(chain.Ascent(), reference.Ascent());

    Font alone;
    // Text left by an earlier case must not count as this one's error.
    error.clear();
    EXPECT_FALSE(alone.AddFace(damaged, error));
    EXPECT_NE(error.find(damaged.string()), std::string::npos) << error;
    EXPECT_FALSE(alone.HasFace());
    EXPECT_TRUE(alone.GetGlyph(U'A').missing) << "without a face every letter is a box";
  }
}

}  // namespace
}  // namespace reaper::test
