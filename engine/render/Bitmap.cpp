/*
 * Reads picture files into 8-bit RGBA pixels, writes them back as PNG, and makes plain test
 * pictures in memory. Loading goes from cheap checks to costly ones: file size, PNG chunk lengths,
 * header dimensions, then the stb_image decode, so a damaged file is turned down before memory is
 * spent on it. Pixels lie row by row, four bytes each with no padding, and the writer, the
 * generators and the row flip all count on that layout. Loading and writing report failure through
 * the return value and an error text.
 */
#include "engine/render/Bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

namespace reaper {
namespace {

// Big-endian, as PNG stores its numbers: bytes 0, 0, 1, 0 give 256. The caller must make sure that
// four bytes exist from this position.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

bool IsPng(const std::vector<unsigned char>& bytes) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

// Whether each chunk of a PNG lies inside the file. stb_image sizes its
// buffer for the compressed data by the chunks' lengths before reading them,
// so a few bytes claiming a gigabyte chunk would make it ask for that much.
bool ChunksInsideFile(const std::vector<unsigned char>& bytes) {
  // The first chunk follows the 8-byte signature. Each chunk spends 12 bytes besides its data:
  // length, type and checksum, 4 each.
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const std::size_t length = U32(bytes, at);
    // The loop condition keeps this subtraction from wrapping below zero, and passing the test
    // means the step to the next chunk never goes beyond the end.
    if (length > bytes.size() - at - 12) return false;
    if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return true;
    at += length + 12;
  }
  return at == bytes.size();  // stb stops at the end without an IEND; a torn chunk is refused
}

}  // namespace

std::optional<Bitmap> Bitmap::LoadPng(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The upper limit also keeps the size within an int, which the stb_image calls below take.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(1 << 30)) {
    error = file.string() + " is empty or too large to be a sprite";
    return std::nullopt;
  }
  // A file without the PNG signature skips these checks and is left to stb_image to accept or
  // refuse.
  if (IsPng(bytes)) {
    if (!ChunksInsideFile(bytes)) {
      error = file.string() + " is not a readable PNG (cut short, or a chunk runs past its end)";
      return std::nullopt;
    }
    // The header says how much memory decoding takes: a small damaged file
    // can ask for gigabytes. (stb_image refuses such sizes too, but names
    // neither the size nor the reason.)
    if (bytes.size() >= 24 && std::memcmp(&bytes[12], "IHDR", 4) == 0) {
      // Width and height follow the IHDR type at byte 12, hence the 24 bytes asked for. They stay
      // unsigned, so a huge value cannot pass as a negative one.
      const std::uint32_t w = U32(bytes, 16), h = U32(bytes, 20);
      if (w > static_cast<std::uint32_t>(kMaxSide) || h > static_cast<std::uint32_t>(kMaxSide)) {
        error = file.string() + " is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, larger than the " +
                std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + " a picture may be; not decoded";
        return std::nullopt;
      }
    }
  }
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0) {
    const char* why = stbi_failure_reason();
    error = file.string() + " is not a readable PNG (" + (why ? why : "unknown reason") + ")";
    return std::nullopt;
  }
  // Asking for RGBA gives four bytes per pixel whatever the file holds; channels only reports the
  // file's own count, so the copy below multiplies by 4.
  unsigned char* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, STBI_rgb_alpha);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = file.string() + " is not a readable PNG (" + (why ? why : "unknown reason") + ")";
    return std::nullopt;
  }
  Bitmap out;
  out.width = w;
  out.height = h;
  out.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return out;
}

bool Bitmap::WritePng(const std::filesystem::path& file, std::string& error) const {
  // stb reads height rows of width * 4 bytes, so a buffer shorter than that is refused too.
  if (Empty() || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "nothing to write to " + file.string() + ": the picture is empty";
    return false;
  }
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  if (!stbi_write_png(file.string().c_str(), width, height, 4, pixels.data(), width * 4)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

Bitmap Bitmap::Checker(int size, int cells) {
  Bitmap b;
  b.width = b.height = std::max(size, 1);
  // Whole pixels per square, at least one: size 10 with 4 cells gives squares of 2, so five fit
  // across.
  const int cell = std::max(b.width / std::max(cells, 1), 1);
  b.pixels.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4);
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      std::uint8_t* p =
          b.pixels.data() +
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)) * 4;
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  return b;
}

Bitmap Bitmap::Solid(int width, int height, Color color) {
  Bitmap b;
  b.width = std::max(width, 1);
  b.height = std::max(height, 1);
  // Clamped first, since converting an out-of-range float to a byte is undefined; adding 0.5
  // rounds to nearest, so 0.5 becomes 128.
  const auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const std::uint8_t rgba[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
  b.pixels.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4);
  for (std::size_t i = 0; i < b.pixels.size(); i += 4) std::memcpy(b.pixels.data() + i, rgba, 4);
  return b;
}

void Bitmap::FlipRows() {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // Stopping at half keeps rows from being swapped back. With height 5, rows 0 and 4 and rows 1
  // and 3 trade places, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * stride;
    std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * stride;
    std::swap_ranges(a, a + stride, b);
  }
}

}  // namespace reaper
