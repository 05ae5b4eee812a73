#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reaper::TextPacking {

// The pieces of a save line that has to pass through a clipboard, a chat
// message or a text file: a checksum, a small compressor of our own (the same
// bytes on every backend, no library) and base64.

// CRC-32 (the polynomial of zip and PNG) of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

// Standard base64 (A-Z a-z 0-9 + /) without "=" padding.
std::string Base64Encode(std::string_view bytes);
// nullopt for a character outside the alphabet, a "=" anywhere but a tidy
// end, or a length no encoder writes (one character left over).
std::optional<std::string> Base64Decode(std::string_view text);

// An LZ77 of the LZ4 block kind: each sequence is a token (literal count in
// the high four bits, match length less 4 in the low four, 15 meaning more
// bytes follow, each adding up to 255), the literals, a two-byte offset
// (little-endian, 1..65535 back) and the match's extra length bytes; the last
// sequence has literals only. Matches are found greedily through hash chains.
std::string LzPack(std::string_view bytes);
// Unpacks exactly `size` bytes; nullopt when the data is cut, reaches before
// its start, runs past `size` or stops short of it. Never reads or writes
// outside the buffers, whatever it is given.
std::optional<std::string> LzUnpack(std::string_view packed, std::size_t size);

}  // namespace reaper::TextPacking
