/*
 * Computes CRC-32 values, writes and reads base64, and packs and unpacks bytes with a small LZ77
 * scheme. The public functions don't call one another and keep no state between calls, so the
 * caller chooses the order. LzPack finds repeats through hash chains and hands each one to
 * PutSequence; LzUnpack reads those sequences back and copies from its own output. The packed
 * bytes don't record the unpacked length, so it has to be carried separately for LzUnpack. Both
 * decoders answer bad input with nullopt, never with partial output.
 */
#include "engine/store/TextPacking.h"

#include <array>
#include <vector>

namespace reaper::TextPacking {
namespace {

// Entry n is what eight single-bit steps, low bit first, make of the byte n, so Crc32 can take a
// whole byte per lookup. The table is built at compile time.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// The order must agree with the ranges in Base64Value, or encoded text decodes to other bytes.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Part of the packed format: tokens store match lengths less this, and Hash4 reads exactly this
// many bytes.
constexpr std::size_t kMinMatch = 4;
// The largest distance the two offset bytes can hold.
constexpr std::size_t kMaxOffset = 65535;
constexpr int kHashBits = 13;
// How many earlier places with the same hash the packer tries: saves are a few
// kilobytes, so a long search costs nothing that matters.
constexpr int kChainTries = 256;
// The last bytes are always literals, so a match never needs to look past the end.
constexpr std::size_t kLastLiterals = 5;

// Reads four bytes, so p needs at least four left. Different bytes can share a hash, which is why
// LzPack still compares the data itself.
std::uint32_t Hash4(const unsigned char* p) {
  const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return (v * 2654435761u) >> (32 - kHashBits);
}

// A byte of 255 means another follows, so an exact multiple ends in a zero: 270 literals leave 255
// after the token's 15, written as 255, 0.
void PutLength(std::string& out, std::size_t rest) {
  while (rest >= 255) {
    out += static_cast<char>(255);
    rest -= 255;
  }
  out += static_cast<char>(rest);
}

void PutSequence(std::string& out, std::string_view literals, std::size_t offset, std::size_t matchLength) {
  const std::size_t lit = literals.size();
  // A matchLength of 0 marks the last sequence; its low four bits stay 0, as LzUnpack demands.
  const std::size_t extra = matchLength ? matchLength - kMinMatch : 0;
  // For 20 literals and a match of 10, the fields are 15 and 6: token 0xF6, then one extra length
  // byte of 5.
  const unsigned token = static_cast<unsigned>(((lit < 15 ? lit : 15) << 4) | (extra < 15 ? extra : 15));
  out += static_cast<char>(token);
  if (lit >= 15) PutLength(out, lit - 15);
  out += literals;
  if (matchLength == 0) return;
  out += static_cast<char>(offset & 0xFF);
  out += static_cast<char>(offset >> 8);
  if (extra >= 15) PutLength(out, extra - 15);
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char ch : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // The exact unpadded length, rounded up: 1, 2 and 3 bytes give 2, 3 and 4 characters.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                            (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    const std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
  } else if (rest == 2) {
    const std::uint32_t v =
        (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // Padding another encoder may have written is accepted at the end only.
  while (!text.empty() && text.back() == '=' && text.size() % 4 != 1) text.remove_suffix(1);
  // One leftover character carries six bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t acc = 0;
  int bits = 0;
  for (const char c : text) {
    const int v = Base64Value(c);
    if (v < 0) return std::nullopt;
    // Old bits shifted off the top have already been written out; fewer than eight are pending
    // before each step.
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

std::string LzPack(std::string_view bytes) {
  std::string out;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // Too short for a match plus the closing literals; leaving here also keeps the subtraction for
  // matchEnd from wrapping. Empty input becomes a single zero token.
  if (n <= kMinMatch + kLastLiterals) {
    PutSequence(out, bytes, 0, 0);
    return out;
  }
  // head holds the newest position for each hash and prev links each position to the one before it
  // with the same hash; -1 ends a chain.
  std::vector<int> head(std::size_t{1} << kHashBits, -1);
  std::vector<int> prev(n, -1);
  const std::size_t matchEnd = n - kLastLiterals;  // matches stop here
  std::size_t anchor = 0;
  std::size_t i = 0;
  const auto insert = [&](std::size_t at) {
    const std::uint32_t h = Hash4(data + at);
    prev[at] = head[h];
    head[h] = static_cast<int>(at);
  };
  while (i + kMinMatch <= matchEnd) {
    std::size_t bestLength = 0, bestOffset = 0;
    int candidate = head[Hash4(data + i)];
    for (int tries = 0; candidate >= 0 && tries < kChainTries; ++tries, candidate = prev[candidate]) {
      const std::size_t from = static_cast<std::size_t>(candidate);
      // Chains run from newest to oldest, so every later candidate is farther away still.
      if (i - from > kMaxOffset) break;
      std::size_t length = 0;
      while (i + length < matchEnd && data[from + length] == data[i + length]) ++length;
      // Strictly longer, so among equal lengths the nearest one wins.
      if (length > bestLength) {
        bestLength = length;
        bestOffset = i - from;
      }
    }
    if (bestLength < kMinMatch) {
      insert(i);
      ++i;
      continue;
    }
    // Twelve "a" bytes: position 1 matches position 0 for 6 bytes, stopping at matchEnd 7. That
    // writes one literal with offset 1 and length 6, and the last five bytes follow as literals,
    // 10 bytes in all.
    PutSequence(out, bytes.substr(anchor, i - anchor), bestOffset, bestLength);
    // Positions inside the match are indexed too, so later matches can start there; the bound
    // keeps Hash4 within the data.
    for (std::size_t k = 0; k < bestLength && i + k + kMinMatch <= n; ++k) insert(i + k);
    i += bestLength;
    anchor = i;
  }
  PutSequence(out, bytes.substr(anchor), 0, 0);
  return out;
}

std::optional<std::string> LzUnpack(std::string_view packed, std::size_t size) {
  std::string out;
  out.reserve(size);
  std::size_t p = 0;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(packed[at]); };
  // A length's extra bytes; false when the data ends inside them.
  const auto readLength = [&](std::size_t& length) {
    for (;;) {
      if (p >= packed.size()) return false;
      const unsigned char b = byte(p++);
      length += b;
      if (length > size) return false;  // no honest length runs past the whole
      if (b != 255) return true;
    }
  };
  while (p < packed.size()) {
    const unsigned char token = byte(p++);
    std::size_t literals = token >> 4;
    if (literals == 15 && !readLength(literals)) return std::nullopt;
    // Compared by subtraction so that nothing can overflow; out never grows past size, so the
    // difference can't wrap.
    if (literals > packed.size() - p || literals > size - out.size()) return std::nullopt;
    out.append(packed.substr(p, literals));
    p += literals;
    if (p == packed.size()) {
      // The last sequence: literals only.
      if ((token & 15) != 0) return std::nullopt;
      break;
    }
    if (packed.size() - p < 2) return std::nullopt;
    const std::size_t offset = byte(p) | (static_cast<std::size_t>(byte(p + 1)) << 8);
    p += 2;
    std::size_t length = token & 15;
    if (length == 15 && !readLength(length)) return std::nullopt;
    length += kMinMatch;
    // The offset must land in bytes already written, and the match must fit in what remains of
    // size.
    if (offset == 0 || offset > out.size() || length > size - out.size()) return std::nullopt;
    // Byte by byte: a match may overlap what it is writing (a run).
    const std::size_t from = out.size() - offset;
    for (std::size_t k = 0; k < length; ++k) out += out[from + k];
  }
  if (out.size() != size) return std::nullopt;
  return out;
}

}  // namespace reaper::TextPacking
