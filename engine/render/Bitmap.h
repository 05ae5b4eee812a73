#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace reaper {

// An RGBA8 picture in memory, rows top to bottom (as PNG files store them).
struct Bitmap {
  // The widest and tallest picture LoadPng decodes: the game's own
  // screenshots at their default 750 x 1334 read back, rounded up to a power of
  // two (the sprites it ships are at most 96 pixels a side). Larger headers
  // are refused before any pixel memory is asked for.
  static constexpr int kMaxSide = 2048;

  int width = 0;                     // pixels
  int height = 0;                    // pixels
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, straight (not premultiplied) alpha

  bool Empty() const { return width <= 0 || height <= 0; }
  // The RGBA bytes of one pixel; x, y from the top-left.
  const std::uint8_t* At(int x, int y) const {
    return pixels.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }

  // Decodes a PNG file into RGBA; nullopt with `error` set when the file is
  // missing, not a PNG or larger than kMaxSide a side.
  static std::optional<Bitmap> LoadPng(const std::filesystem::path& file, std::string& error);
  // Writes the bitmap as PNG; false with `error` set when it cannot be written.
  bool WritePng(const std::filesystem::path& file, std::string& error) const;

  // The picture shown in place of a sprite that could not be loaded: a
  // magenta and black checker of `cells` x `cells` squares.
  static Bitmap Checker(int size, int cells);
  static Bitmap Solid(int width, int height, Color color);
  // Swaps the rows top to bottom (OpenGL reads framebuffers bottom-up).
  void FlipRows();
};

}  // namespace reaper
