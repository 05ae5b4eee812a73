/*
 * Walks a font's tables and turns down whatever would lead stb_truetype outside the bytes. Check
 * goes from the header through the table directory, required sizes, outlines and character map,
 * and returns text for the first problem it meets; a bad kerning table only leaves its flag false.
 * The table positions, glyph count and location format it stores are what GlyphReadable works from
 * later, so that must get the same bytes, after a Check that returned empty. The byte readers test
 * no bounds, so a range has to be checked before it is read.
 */
#include "engine/render/FontFile.h"

#include <algorithm>
#include <cstring>

namespace reaper {
namespace {

using Bytes = std::vector<unsigned char>;

// Whether [offset, offset + length) lies inside a range of `size` bytes.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // Subtracting instead of adding keeps this free of overflow: offset + length could wrap, size -
  // offset cannot once the first test holds. With size 100, offset 98 takes length 2 but not 3.
  return offset <= size && length <= size - offset;
}

// These readers take big-endian values and do not check `at`: the caller must already know the
// bytes are there.
std::uint32_t U8(const Bytes& b, std::size_t at) { return b[at]; }
std::uint32_t U16(const Bytes& b, std::size_t at) { return (std::uint32_t{b[at]} << 8) | b[at + 1]; }
// The cast supplies the sign: FF 38 reads as 65336 and becomes -200.
int S16(const Bytes& b, std::size_t at) { return static_cast<std::int16_t>(U16(b, at)); }
std::uint32_t U32(const Bytes& b, std::size_t at) { return (U16(b, at) << 16) | U16(b, at + 2); }

// Compares four raw bytes, because some tags hold zeros, where a string compare would stop early.
bool TagIs(const Bytes& b, std::size_t at, const char* tag) { return std::memcmp(&b[at], tag, 4) == 0; }

std::string TagText(const Bytes& b, std::size_t at) {
  std::string tag;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = static_cast<char>(b[at + i]);
    // The tag comes from the file and goes into a log message, so anything but printable ASCII
    // becomes '?'. Bytes from 0x80 up fail the test whether char is signed or not.
    tag += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return tag;
}

// A CFF INDEX (count, offset size, offsets, data) at `at`, bounded by `end`:
// where it ends and where its entries' data starts.
struct CffIndex {
  // All positions count from the start of the file. An empty INDEX has only `end` set.
  std::uint32_t count = 0, offSize = 0, offsets = 0, dataStart = 0, end = 0;
};

// On success index.end is where the next structure may start, which lets CheckCff read four
// INDEXes in a row. On false `index` may be half filled.
bool ReadCffIndex(const Bytes& b, std::uint64_t at, std::uint64_t end, CffIndex& index) {
  if (!Inside(at, 2, end)) return false;
  index = CffIndex{};
  index.count = U16(b, static_cast<std::size_t>(at));
  // An empty INDEX is its two count bytes alone, with no offset size or offsets after them.
  if (index.count == 0) {
    index.end = static_cast<std::uint32_t>(at + 2);
    return true;
  }
  if (!Inside(at + 2, 1, end)) return false;
  index.offSize = U8(b, static_cast<std::size_t>(at + 2));
  if (index.offSize < 1 || index.offSize > 4) return false;
  index.offsets = static_cast<std::uint32_t>(at + 3);
  // One offset more than there are entries, since an entry ends where the next starts. An INDEX at
  // 100 with 3 entries and 2-byte offsets has them at 103, 8 bytes in all, so dataStart is 110 and
  // offset 1 means byte 111.
  const std::uint64_t table = std::uint64_t{index.count + 1} * index.offSize;
  if (!Inside(index.offsets, table, end)) return false;
  // The last offset gives the size of all the data, so it alone is read here; the others are read
  // by CffIndexEntry when an entry is asked for.
  std::uint32_t last = 0;
  for (std::uint32_t i = 0; i < index.offSize; ++i)
    last = (last << 8) | U8(b, index.offsets + table - index.offSize + i);
  index.dataStart = static_cast<std::uint32_t>(index.offsets + table - 1);  // offsets count from 1
  if (last < 1 || !Inside(index.dataStart, last, end)) return false;
  index.end = index.dataStart + last;
  return true;
}

// Entry `i` of an INDEX read by ReadCffIndex: [start, stop).
bool CffIndexEntry(const Bytes& b, const CffIndex& index, std::uint32_t i, std::uint32_t& start, std::uint32_t& stop) {
  if (i >= index.count) return false;
  const auto offset = [&](std::uint32_t k) {
    std::uint32_t v = 0;
    for (std::uint32_t j = 0; j < index.offSize; ++j) v = (v << 8) | U8(b, index.offsets + k * index.offSize + j);
    return v;
  };
  const std::uint32_t a = offset(i), z = offset(i + 1);
  if (a < 1 || z < a || index.dataStart + z > index.end) return false;
  start = index.dataStart + a;
  stop = index.dataStart + z;
  return true;
}

// The operands of the operators stb reads from a CFF DICT. A DICT stb scans
// must hold only operands it can skip (not the bytes 31 and 255), and the
// operators it reads must have whole-number operands.
struct CffDict {
  std::uint32_t charStrings = 0, charStringType = 2, fdArray = 0, fdSelect = 0;
  std::uint32_t privateSize = 0, privateOffset = 0, subrs = 0;
};

// Operands come before their operator, so they gather in an array until a byte below 28 uses them
// up. A field whose operator is absent keeps its default, which is how charStringType stays 2.
bool ReadCffDict(const Bytes& b, std::uint32_t start, std::uint32_t stop, CffDict& dict) {
  std::uint32_t operands[48];
  int count = 0;
  bool real = false;
  std::uint32_t seen = 0;  // one bit per operator read below, stb takes the first of each
  std::size_t p = start;
  while (p < stop) {
    const std::uint32_t b0 = U8(b, p);
    if (b0 >= 28) {
      std::uint32_t v = 0;
      std::size_t length = 1;
      if (b0 == 28) {
        length = 3;
        // The value is read only when it fits before `stop`; an operand cut short fails the shared
        // length test below.
        if (p + length <= stop) v = U16(b, p + 1);
      } else if (b0 == 29) {
        length = 5;
        if (p + length <= stop) v = U32(b, p + 1);
      } else if (b0 == 30) {
        // A real number is packed in half-bytes and ends at the first one equal to 0xF, in either
        // half of a byte. Its value is not worked out, only its length.
        std::size_t q = p + 1;
        while (q < stop && (U8(b, q) & 0xF) != 0xF && (U8(b, q) >> 4) != 0xF) ++q;
        if (q >= stop) return false;
        length = q + 1 - p;
        real = true;
      } else if (b0 == 31 || b0 == 255) {
        return false;
      } else if (b0 <= 246) {
        // One byte covers -107 to 107. Negative values wrap in the unsigned v: byte 100 gives -39,
        // kept as 4294967257.
        v = b0 - 139;
      } else {
        length = 2;
        if (p + length <= stop) {
          const std::uint32_t b1 = U8(b, p + 1);
          // 247 followed by 0 gives 108, 250 followed by 255 gives 1131, and 251 followed by 0
          // gives -108.
          v = b0 <= 250 ? (b0 - 247) * 256 + b1 + 108
                        : static_cast<std::uint32_t>(-static_cast<int>((b0 - 251) * 256 + b1 + 108));
        }
      }
      if (p + length > stop) return false;
      // Operands past the 48th are stepped over but not stored, so the array cannot overflow.
      if (count < 48) operands[count++] = v;
      p += length;
      continue;
    }
    std::uint32_t op = b0;
    ++p;
    if (op == 12) {
      if (p >= stop) return false;
      // The 0x100 keeps two-byte operators apart from the one-byte ones: 12 followed by 17 becomes
      // 0x111 and is not taken for 17.
      op = 0x100 | U8(b, p++);
    }
    // A repeated operator succeeds without changing anything. With fewer than `n` operands the
    // remaining fields keep their defaults.
    const auto take = [&](std::uint32_t bit, int n, std::uint32_t* out[]) {
      if (seen & bit) return true;
      seen |= bit;
      if (real) return false;
      for (int i = 0; i < n && i < count; ++i) *out[i] = operands[i];
      return true;
    };
    bool ok = true;
    if (op == 17) {
      std::uint32_t* out[] = {&dict.charStrings};
      ok = take(1, 1, out);
    } else if (op == 0x106) {
      std::uint32_t* out[] = {&dict.charStringType};
      ok = take(2, 1, out);
    } else if (op == 0x124) {
      std::uint32_t* out[] = {&dict.fdArray};
      ok = take(4, 1, out);
    } else if (op == 0x125) {
      std::uint32_t* out[] = {&dict.fdSelect};
      ok = take(8, 1, out);
    } else if (op == 18) {
      // This operator takes two operands, the size first and then the offset.
      std::uint32_t* out[] = {&dict.privateSize, &dict.privateOffset};
      ok = take(16, 2, out);
    } else if (op == 19) {
      std::uint32_t* out[] = {&dict.subrs};
      ok = take(32, 1, out);
    }
    if (!ok) return false;
    // Cleared after operators that are not read here too; otherwise their operands, or a real
    // number among them, would be charged to the next one.
    count = 0;
    real = false;
  }
  return true;
}

// A font DICT's private DICT and its local subroutines, all inside the CFF
// table [cff, end).
bool CffPrivateReadable(const Bytes& b, std::uint32_t cff, std::uint32_t end, const CffDict& dict) {
  if (!dict.privateSize || !dict.privateOffset) return true;  // stb reads no private DICT then
  const std::uint64_t at = std::uint64_t{cff} + dict.privateOffset;
  if (!Inside(at, dict.privateSize, end)) return false;
  CffDict priv;
  if (!ReadCffDict(b, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at + dict.privateSize), priv))
    return false;
  if (!priv.subrs) return true;
  CffIndex subrs;
  // The local subroutines' offset counts from the private DICT, while privateOffset counts from
  // the start of the CFF table.
  return ReadCffIndex(b, at + priv.subrs, end, subrs);
}

}  // namespace

// The reset on entry keeps tables of an earlier font from counting as present, which matters
// because the first record of a tag wins. After a non-empty result the fields are only partly
// filled and both kerning flags are still false.
std::string FontFile::Check(const Bytes& bytes) {
  *this = FontFile{};
  const std::size_t size = bytes.size();
  if (size < 12) return "is too short to be a font (" + std::to_string(size) + " bytes)";
  if (TagIs(bytes, 0, "ttcf")) {
    // Sixteen bytes reach the end of the first face's offset, the only one used.
    if (size < 16) return "is a font collection cut short";
    const std::uint32_t version = U32(bytes, 4);
    if ((version != 0x00010000 && version != 0x00020000) || U32(bytes, 8) < 1)
      return "is a font collection of an unknown version or without faces";
    faceStart_ = U32(bytes, 12);
  } else if (!(TagIs(bytes, 0, "\0\1\0\0") || TagIs(bytes, 0, "OTTO") || TagIs(bytes, 0, "true") ||
               TagIs(bytes, 0, "typ1") || TagIs(bytes, 0, "1\0\0\0"))) {
    return "is not a TrueType or OpenType font";
  }
  if (!Inside(faceStart_, 12, size)) return "has its face's table directory past the end of the file";
  const std::uint32_t tableCount = U16(bytes, faceStart_ + 4);
  // The directory is a 12-byte header and 16 bytes for each table, so 10 tables need 172 bytes
  // from faceStart_.
  if (!Inside(std::uint64_t{faceStart_} + 12, std::uint64_t{tableCount} * 16, size))
    return "has a table directory that runs past the end of the file (" + std::to_string(tableCount) + " tables, " +
           std::to_string(size) + " bytes)";
  struct Wanted {
    const char* tag;
    Table* table;
  };
  const Wanted wanted[] = {{"cmap", &cmap_}, {"head", &head_}, {"hhea", &hhea_}, {"hmtx", &hmtx_}, {"maxp", &maxp_},
                           {"loca", &loca_}, {"glyf", &glyf_}, {"CFF ", &cff_},  {"kern", &kern_}, {"GPOS", &gpos_}};
  for (std::uint32_t i = 0; i < tableCount; ++i) {
    const std::size_t record = faceStart_ + 12 + std::size_t{i} * 16;
    const std::uint32_t offset = U32(bytes, record + 8), length = U32(bytes, record + 12);
    // Table offsets count from the start of the file, in a collection too. Each record is tested,
    // even for a table that is not wanted, so one bad range rejects the font.
    if (!Inside(offset, length, size))
      return "has its '" + TagText(bytes, record) + "' table past the end of the file (offset " +
             std::to_string(offset) + ", " + std::to_string(length) + " bytes, file of " + std::to_string(size) + ")";
    for (const Wanted& w : wanted) {
      if (!w.table->present && TagIs(bytes, record, w.tag)) *w.table = Table{offset, length, true};
    }
  }
  for (const Wanted& w : wanted) {
    const std::string tag = w.tag;
    const bool required = tag == "cmap" || tag == "head" || tag == "hhea" || tag == "hmtx" || tag == "maxp";
    if (required && !w.table->present) return "has no '" + tag + "' table";
  }
  if (!glyf_.present && !cff_.present) return "has neither TrueType ('glyf') nor CFF outlines";
  if (glyf_.present && !loca_.present) return "has TrueType outlines without their 'loca' table";
  // The fixed fields read below must fit: the count at 34 in 'hhea' ends at 36, the one at 4 in
  // 'maxp' ends at 6 and the one at 2 in 'cmap' ends at 4.
  if (head_.length < 54 || hhea_.length < 36 || maxp_.length < 6 || cmap_.length < 4)
    return "has a 'head', 'hhea', 'maxp' or 'cmap' table too short for its fields";

  glyphCount_ = static_cast<int>(U16(bytes, maxp_.offset + 4));
  if (glyphCount_ == 0) return "has no glyphs";
  // stb divides by this difference when it scales to a pixel height, so it must be above zero. The
  // descent is normally negative: 800 and -200 give 1000.
  if (S16(bytes, hhea_.offset + 4) - S16(bytes, hhea_.offset + 6) <= 0)
    return "has no height between its ascent and descent";
  const std::uint64_t longMetrics = U16(bytes, hhea_.offset + 34);
  const std::uint64_t glyphs = static_cast<std::uint64_t>(glyphCount_);
  // A full metric takes 4 bytes and each glyph beyond those takes 2: 100 glyphs with 40 full
  // metrics need 160 + 120 = 280 bytes.
  const std::uint64_t metricsBytes = longMetrics * 4 + (glyphs > longMetrics ? (glyphs - longMetrics) * 2 : 0);
  if (longMetrics == 0 || metricsBytes > hmtx_.length)
    return "has a 'hmtx' table too short for its " + std::to_string(glyphCount_) + " glyphs";

  // When a font has both kinds of outline the TrueType ones count: CheckCff is not run and IsCff
  // stays false.
  if (glyf_.present) {
    locaFormat_ = static_cast<int>(U16(bytes, head_.offset + 50));
    if (locaFormat_ > 1) return "has an unknown glyph location format " + std::to_string(locaFormat_);
    const std::uint64_t entry = locaFormat_ == 0 ? 2 : 4;
    // One entry more than there are glyphs, because a glyph's length is the next offset minus its
    // own.
    if ((glyphs + 1) * entry > loca_.length)
      return "has a 'loca' table too short for its " + std::to_string(glyphCount_) + " glyphs";
    std::uint64_t previous = 0;
    for (std::uint64_t g = 0; g <= glyphs; ++g) {
      const std::size_t at = loca_.offset + static_cast<std::size_t>(g * entry);
      // The short format stores half the offset, so an entry of 150 means byte 300.
      const std::uint64_t where = locaFormat_ == 0 ? std::uint64_t{U16(bytes, at)} * 2 : U32(bytes, at);
      // Equal neighbours are fine and mean an empty glyph. A falling offset would make the length
      // in OutlineReadable wrap to a huge number.
      if (where < previous || where > glyf_.length)
        return "has glyph " + std::to_string(g) + " outside its 'glyf' table";
      previous = where;
    }
  } else {
    std::string problem = CheckCff(bytes);
    if (!problem.empty()) return problem;
  }
  std::string problem = CheckCharacterMap(bytes);
  if (!problem.empty()) return problem;
  kernUsable_ = kern_.present && CheckKern(bytes);
  gposUsable_ = gpos_.present && CheckGpos(bytes);
  return {};
}

std::string FontFile::CheckCharacterMap(const Bytes& bytes) const {
  const std::uint64_t cmap = cmap_.offset, end = cmap + cmap_.length;
  const std::uint32_t records = U16(bytes, cmap_.offset + 2);
  if (!Inside(cmap + 4, std::uint64_t{records} * 8, end)) return "has a character map whose list runs past its table";
  // stb takes the last Unicode map of the list.
  std::uint64_t sub = 0;
  bool found = false;
  for (std::uint32_t i = 0; i < records; ++i) {
    const std::size_t record = cmap_.offset + 4 + std::size_t{i} * 8;
    const std::uint32_t platform = U16(bytes, record), encoding = U16(bytes, record + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      sub = cmap + U32(bytes, record + 4);
      found = true;
    }
  }
  if (!found) return "has no Unicode character map";
  const std::string damaged = "has a damaged character map";
  if (!Inside(sub, 2, end)) return damaged;
  // Cannot wrap below zero, since `sub` has just been shown to lie before `end`.
  const std::uint64_t room = end - sub;
  const std::size_t at = static_cast<std::size_t>(sub);
  const std::uint32_t format = U16(bytes, at);
  switch (format) {
    case 0:
      if (room < 6 || U16(bytes, at + 2) > room) return damaged;
      return {};
    case 6:
      if (room < 10 || 10 + std::uint64_t{U16(bytes, at + 8)} * 2 > room) return damaged;
      return {};
    case 12:
    case 13:
      // A 16-byte header and 12 bytes for each group. The count is a full 32-bit number, so the
      // product needs 64 bits.
      if (room < 16 || 16 + std::uint64_t{U32(bytes, at + 12)} * 12 > room) return damaged;
      return {};
    case 4: {
      if (room < 14) return damaged;
      const std::uint32_t segments = U16(bytes, at + 6) >> 1;
      // Fourteen header bytes, two of padding and four 2-byte arrays: 40 segments need 16 + 320 =
      // 336 bytes.
      if (segments == 0 || 16 + std::uint64_t{segments} * 8 > room) return damaged;
      // stb's search trusts the header's search fields: the furthest
      // segment they can reach must be one of the map's.
      std::uint32_t searchRange = U16(bytes, at + 8) >> 1;
      const std::uint32_t entrySelector = U16(bytes, at + 10);
      std::uint64_t furthest = U16(bytes, at + 12) >> 1;
      if (entrySelector > 16) return damaged;
      // Assumes the search moves forward at every step. For 40 segments the usual header gives a
      // range of 32, 5 steps and a shift of 8: 8 + 16 + 8 + 4 + 2 + 1 = 39, the last segment.
      for (std::uint32_t k = 0; k < entrySelector; ++k) {
        searchRange >>= 1;
        furthest += searchRange;
      }
      if (furthest >= segments) return damaged;
      // The arrays follow each other: ends, padding, starts, deltas, range offsets. The deltas are
      // not needed, so 4 bytes a segment steps over starts and deltas together.
      const std::size_t ends = at + 14, starts = ends + 2 + segments * 2, rangeOffsets = starts + segments * 4;
      for (std::uint32_t s = 0; s < segments; ++s) {
        const std::uint32_t first = U16(bytes, starts + s * 2), last = U16(bytes, ends + s * 2);
        const std::uint32_t rangeOffset = U16(bytes, rangeOffsets + s * 2);
        // With a range offset of 0 the glyph comes from the delta alone and nothing is read from
        // the glyph array.
        if (rangeOffset == 0 || first > last) continue;
        // The range offset counts from its own place in the array, and the segment's last
        // character reads furthest. Offset 8 with characters 65 to 90 reads 8 + 50 = 58 bytes past
        // the entry.
        const std::uint64_t lastRead = rangeOffsets + s * 2 + rangeOffset + std::uint64_t{last - first} * 2;
        if (!Inside(lastRead, 2, end)) return damaged;
      }
      return {};
    }
    default:
      return "has a character map of format " + std::to_string(format) + ", which cannot be read";
  }
}

// Not const like the other table checks: it may lower glyphCount_, and it sets cffLength_ only
// when everything passed, so IsCff stays false after a failure.
std::string FontFile::CheckCff(const Bytes& bytes) {
  const std::uint32_t cff = cff_.offset, end = cff_.offset + cff_.length;
  const std::string damaged = "has a damaged CFF table";
  if (cff_.length < 4) return damaged;
  // The first INDEX starts where the header says it ends, which need not be byte 4.
  const std::uint32_t headerSize = U8(bytes, cff + 2);
  CffIndex names, topDicts, strings, globalSubrs;
  if (!ReadCffIndex(bytes, std::uint64_t{cff} + headerSize, end, names) ||
      !ReadCffIndex(bytes, names.end, end, topDicts) || !ReadCffIndex(bytes, topDicts.end, end, strings) ||
      !ReadCffIndex(bytes, strings.end, end, globalSubrs))
    return damaged;
  std::uint32_t start = 0, stop = 0;
  CffDict top;
  if (!CffIndexEntry(bytes, topDicts, 0, start, stop) || !ReadCffDict(bytes, start, stop, top)) return damaged;
  if (top.charStringType != 2 || top.charStrings == 0) return "has CFF outlines of a kind that cannot be read";
  CffIndex charStrings;
  if (!ReadCffIndex(bytes, std::uint64_t{cff} + top.charStrings, end, charStrings) || charStrings.count == 0)
    return damaged;
  if (!CffPrivateReadable(bytes, cff, end, top)) return damaged;
  // 'maxp' and the charstrings may disagree on the number of glyphs; the smaller one keeps an
  // accepted index inside both.
  glyphCount_ = std::min(glyphCount_, static_cast<int>(charStrings.count));
  if (top.fdArray) {
    // A CID font: each glyph's font DICT comes from the FDSelect.
    CffIndex fontDicts;
    if (!top.fdSelect || !ReadCffIndex(bytes, std::uint64_t{cff} + top.fdArray, end, fontDicts) || fontDicts.count == 0)
      return damaged;
    for (std::uint32_t i = 0; i < fontDicts.count; ++i) {
      CffDict fd;
      if (!CffIndexEntry(bytes, fontDicts, i, start, stop) || !ReadCffDict(bytes, start, stop, fd) ||
          !CffPrivateReadable(bytes, cff, end, fd))
        return damaged;
    }
    // Puts the format byte itself inside the table before it is read.
    if (top.fdSelect >= cff_.length) return damaged;
    const std::size_t select = cff + top.fdSelect;
    const std::uint32_t format = U8(bytes, select);
    const auto glyphs = static_cast<std::uint32_t>(glyphCount_);
    if (format == 0) {
      if (!Inside(select + 1, glyphs, end)) return damaged;
      for (std::uint32_t g = 0; g < glyphs; ++g)
        if (U8(bytes, select + 1 + g) >= fontDicts.count) return damaged;
    } else if (format == 3) {
      // Ranges that cover every glyph, so each finds its font DICT.
      if (!Inside(select + 1, 4, end)) return damaged;
      const std::uint32_t ranges = U16(bytes, select + 1);
      // A range is 3 bytes, its first glyph and its font DICT, and a closing 2-byte glyph number
      // ends the list. That is why `record + 3` below can be read for the last range too.
      if (ranges == 0 || !Inside(select + 3, std::uint64_t{ranges} * 3 + 2, end)) return damaged;
      std::uint32_t first = U16(bytes, select + 3);
      if (first != 0) return damaged;
      for (std::uint32_t r = 0; r < ranges; ++r) {
        const std::size_t record = select + 3 + std::size_t{r} * 3;
        const std::uint32_t next = U16(bytes, record + 3);
        // Starts must rise strictly, so no range is empty. Ranges starting at 0 and 50 with a
        // closing 100 cover glyphs 0 to 99.
        if (U8(bytes, record + 2) >= fontDicts.count || next <= first) return damaged;
        first = next;
      }
      // `first` now holds the closing number; below the glyph count it would leave the last glyphs
      // without a font DICT.
      if (first < glyphs) return damaged;
    } else {
      return damaged;
    }
    fdSelect_ = top.fdSelect;
  }
  cffLength_ = cff_.length;
  return {};
}

// True means stb may read the table, not that it holds pairs: one without a subtable, or whose
// first is of another kind, passes as well.
bool FontFile::CheckKern(const Bytes& bytes) const {
  // stb reads only a first subtable of horizontal pairs.
  const std::uint64_t length = kern_.length;
  const std::size_t at = kern_.offset;
  if (length < 4) return false;
  if (U16(bytes, at + 2) < 1) return true;
  if (length < 10) return false;
  if (U16(bytes, at + 8) != 1) return true;
  // 18 bytes come before the pairs and each pair takes 6, so 100 pairs need 618 bytes.
  return length >= 12 && 18 + std::uint64_t{U16(bytes, at + 10)} * 6 <= length;
}

bool FontFile::CheckGpos(const Bytes& bytes) const {
  const std::uint64_t base = gpos_.offset, end = base + gpos_.length;
  const auto has = [&](std::uint64_t at, std::uint64_t n) { return at >= base && Inside(at, n, end); };
  const auto u16 = [&](std::uint64_t at) { return U16(bytes, static_cast<std::size_t>(at)); };
  if (!has(base, 4)) return false;
  if (u16(base) != 1 || u16(base + 2) != 0) return true;  // stb reads no further
  if (!has(base, 10)) return false;
  // Offsets here count from the structure that holds them: the list from the table, a lookup from
  // the list, a subtable from its lookup.
  const std::uint64_t list = base + u16(base + 8);
  if (!has(list, 2) || !has(list + 2, std::uint64_t{u16(list)} * 2)) return false;
  // The largest index a coverage table gives, -1 when it covers nothing or
  // stb cannot read it (it then skips the subtable).
  const auto coverageMax = [&](std::uint64_t coverage, long& maxIndex) {
    maxIndex = -1;
    if (!has(coverage, 4)) return false;
    const std::uint32_t format = u16(coverage), count = u16(coverage + 2);
    if (format == 1) {
      if (!has(coverage + 4, std::uint64_t{count} * 2)) return false;
      // Indices start at 0, so 5 covered glyphs reach index 4.
      maxIndex = static_cast<long>(count) - 1;
    } else if (format == 2) {
      if (!has(coverage + 4, std::uint64_t{count} * 6)) return false;
      for (std::uint32_t r = 0; r < count; ++r) {
        const std::uint64_t record = coverage + 4 + std::uint64_t{r} * 6;
        const long first = u16(record), last = u16(record + 2), index = u16(record + 4);
        // Glyphs 20 to 29 starting at index 5 reach index 14. A record that runs backwards covers
        // nothing.
        if (last >= first) maxIndex = std::max(maxIndex, index + last - first);
      }
    }
    return true;
  };
  const auto classDefReadable = [&](std::uint64_t def) {
    if (!has(def, 4)) return false;
    const std::uint32_t format = u16(def);
    // Format 1 holds 2 bytes for each glyph after a 6-byte header, format 2 holds 6 bytes for each
    // range after 4.
    if (format == 1) return has(def, 6) && has(def + 6, std::uint64_t{u16(def + 4)} * 2);
    if (format == 2) return has(def + 4, std::uint64_t{u16(def + 2)} * 6);
    return true;
  };
  for (std::uint32_t i = 0; i < u16(list); ++i) {
    const std::uint64_t lookup = list + u16(list + 2 + i * 2);
    if (!has(lookup, 6)) return false;
    if (u16(lookup) != 2) continue;
    const std::uint32_t subtables = u16(lookup + 4);
    if (!has(lookup + 6, std::uint64_t{subtables} * 2)) return false;
    for (std::uint32_t s = 0; s < subtables; ++s) {
      const std::uint64_t table = lookup + u16(lookup + 6 + s * 2);
      if (!has(table, 4)) return false;
      long maxIndex = -1;
      if (!coverageMax(table + u16(table + 2), maxIndex)) return false;
      if (maxIndex < 0) continue;
      const std::uint32_t format = u16(table);
      if (format != 1 && format != 2) continue;
      if (!has(table, 8)) return false;
      // Only an advance for the first glyph and nothing for the second is followed further. This
      // fixes the sizes below: 4 bytes for a pair in a set, 2 for a cell of the class matrix.
      if (u16(table + 4) != 4 || u16(table + 6) != 0) continue;
      if (format == 1) {
        // stb reads the pair set's offset before it compares the index
        // with the pair set count.
        const std::uint64_t sets = static_cast<std::uint64_t>(maxIndex) + 1;
        if (!has(table, 10) || !has(table + 10, sets * 2)) return false;
        // Coverage may reach past the pair sets there are. With 12 indices and 10 sets, 12 offsets
        // must be readable but only 10 sets are followed.
        const std::uint64_t readable = std::min<std::uint64_t>(sets, u16(table + 8));
        for (std::uint64_t k = 0; k < readable; ++k) {
          const std::uint64_t set = table + u16(table + 10 + k * 2);
          if (!has(set, 2) || !has(set + 2, std::uint64_t{u16(set)} * 4)) return false;
        }
      } else {
        if (!has(table, 16)) return false;
        if (!classDefReadable(table + u16(table + 8)) || !classDefReadable(table + u16(table + 10))) return false;
        // The matrix has a cell for each pair of classes: 10 by 20 takes 400 bytes.
        if (!has(table + 16, std::uint64_t{u16(table + 12)} * u16(table + 14) * 2)) return false;
      }
    }
  }
  return true;
}

bool FontFile::GlyphReadable(const Bytes& bytes, int glyph) const {
  if (glyph < 0 || glyph >= glyphCount_) return false;
  if (IsCff()) return true;
  int budget = 64;  // composite parts read per glyph, so a damaged font cannot make one lookup slow
  return OutlineReadable(bytes, glyph, 0, budget);
}

bool FontFile::OutlineReadable(const Bytes& bytes, int glyph, int depth, int& budget) const {
  // `budget` is shared by the whole tree, so a glyph and all its parts may open 64 outlines
  // together. A composite that names itself stops at depth 9.
  if (glyph < 0 || glyph >= glyphCount_ || depth > 8 || --budget < 0) return false;
  const auto g = static_cast<std::size_t>(glyph);
  const std::uint64_t begin =
      locaFormat_ == 0 ? std::uint64_t{U16(bytes, loca_.offset + g * 2)} * 2 : U32(bytes, loca_.offset + g * 4);
  const std::uint64_t finish =
      locaFormat_ == 0 ? std::uint64_t{U16(bytes, loca_.offset + g * 2 + 2)} * 2 : U32(bytes, loca_.offset + g * 4 + 4);
  if (begin == finish) return true;             // an empty glyph, the space
  const std::uint64_t length = finish - begin;  // Check made the offsets rise inside 'glyf'
  const std::size_t at = glyf_.offset + static_cast<std::size_t>(begin);
  if (length < 10) return false;
  const int contours = S16(bytes, at);
  if (contours == 0) return true;
  if (contours > 0) {
    // The 10-byte header, the last point of each contour and the 2-byte length of the
    // instructions.
    std::uint64_t pos = 10 + std::uint64_t(contours) * 2 + 2;
    if (pos > length) return false;
    long last = -1;
    for (int c = 0; c < contours; ++c) {
      const long end = U16(bytes, at + 10 + static_cast<std::size_t>(c) * 2);
      // Rising ends give each contour at least one point and make the last end the highest point
      // number.
      if (end <= last) return false;
      last = end;
    }
    const std::uint64_t points = static_cast<std::uint64_t>(last) + 1;
    // stb_truetype starts a contour that begins off the curve from the point
    // after it: a last contour of one such point would be read past the end.
    const long lastStart =
        contours > 1 ? static_cast<long>(U16(bytes, at + 10 + static_cast<std::size_t>(contours - 2) * 2)) + 1 : 0;
    // Ends of 3 and 4 make the last contour start and end at point 4.
    const bool lastContourOnePoint = lastStart == last;
    pos += U16(bytes, at + 10 + static_cast<std::size_t>(contours) * 2);  // the instructions
    std::uint64_t xBytes = 0, yBytes = 0;
    for (std::uint64_t p = 0; p < points;) {
      if (pos >= length) return false;
      const std::uint32_t flags = U8(bytes, at + static_cast<std::size_t>(pos++));
      std::uint64_t repeat = 1;
      if (flags & 8) {
        if (pos >= length) return false;
        // The extra byte counts further points with the same flags, so 3 means 4 points.
        repeat += U8(bytes, at + static_cast<std::size_t>(pos++));
      }
      // A repeat may run past the last point; the surplus has no coordinates and must not be
      // counted.
      repeat = std::min(repeat, points - p);
      // These flags cover the final point, and bit 1 unset means it lies off the curve.
      if (lastContourOnePoint && p + repeat == points && !(flags & 1)) return false;
      // The coordinates follow all the flags, and only the flags tell their size: bit 2 means one
      // byte, else bit 16 means unchanged and no bytes, else two. For y the bits are 4 and 32.
      xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
      yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
      p += repeat;
    }
    return pos + xBytes + yBytes <= length;
  }
  // A composite: parts placed by offsets (stb cannot place them by points).
  std::uint64_t pos = 10;
  for (bool more = true; more;) {
    if (pos + 4 > length) return false;
    const std::uint32_t flags = U16(bytes, at + static_cast<std::size_t>(pos));
    const auto part = static_cast<int>(U16(bytes, at + static_cast<std::size_t>(pos) + 2));
    pos += 4;
    // Without bit 2 the part is placed by matching point numbers.
    if (!(flags & 2)) return false;
    // Bit 1 selects two 16-bit offsets instead of two 8-bit ones.
    pos += (flags & 1) ? 4 : 2;
    // The part's transform is one, two or four 2-byte numbers; when several bits are set the first
    // tested decides.
    if (flags & 8)
      pos += 2;
    else if (flags & 64)
      pos += 4;
    else if (flags & 128)
      pos += 8;
    // One unreadable part fails the whole glyph.
    if (pos > length || !OutlineReadable(bytes, part, depth + 1, budget)) return false;
    more = (flags & 32) != 0;
  }
  return true;
}

}  // namespace reaper
