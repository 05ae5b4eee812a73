#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Bitmap.h"

namespace reaper {

// One rasterised glyph. Boxes are in pixels at the font's bake size,
// relative to the pen on the baseline, y up; uv in 0..1 of the atlas with v
// growing downwards (atlas rows are stored top to bottom).
struct Glyph {
  float advance = 0;  // pen move after this glyph, pixels at bake size
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool visible = false;  // false for blanks (space): nothing to draw
  bool missing = false;  // the face has no glyph for it; the box is drawn
};

// A TrueType face rasterised on demand into one RGBA atlas (white with the
// coverage in alpha, so it draws through the same shader as sprites).
// Glyphs are baked once at kBakeSize pixels and scaled to each text's size.
// Code points the faces lack (DejaVu has no CJK) get a hollow box, so any
// UTF-8 text, the Chinese log texts included, lays out and draws.
class Font {
 public:
  static constexpr float kBakeSize = 48.0f;  // pixels from descent to ascent
  static constexpr int kAtlasSize = 1024;    // pixels, square

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The game's font: DejaVu Sans (from the assets' Font/ folder, else the
  // system's fonts-dejavu-core), plus a CJK face when the system has one. If
  // no face loads, one error is logged and every glyph is a box.
  static Font& Default();
  // The bold display face for titles and numbers: League Spartan (the assets'
  // Font/ folder, else the system's fonts-league-spartan), with DejaVu and the
  // CJK face behind it for what it lacks. Without it, logs once and draws
  // with the faces behind it.
  static Font& Display();

  // Adds a face from a .ttf/.otf/.ttc file; the first face added is the
  // primary, later ones fill in code points the earlier ones lack. A damaged
  // file is refused (false, `error` names it and what is wrong).
  bool AddFace(const std::filesystem::path& file, std::string& error);
  // Adds the first of `files` that exists and reads; each damaged one on the
  // way is logged. False when none could be added.
  bool AddFirstReadable(const std::vector<std::filesystem::path>& files);
  bool HasFace() const { return !faces_.empty(); }

  // Whether one of the faces has a glyph for the code point (no box), found
  // without rasterising anything.
  bool Covers(char32_t codepoint) const;
  // The glyph for a code point, rasterised into the atlas on first use.
  const Glyph& GetGlyph(char32_t codepoint);
  // Kerning between two code points of the primary face, pixels at bake size.
  float Kerning(char32_t left, char32_t right) const;

  // Metrics of the primary face at bake size, pixels; descent is negative.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineGap() const { return lineGap_; }

  const Bitmap& Atlas() const { return atlas_; }
  // Changes whenever glyphs were added to the atlas (the renderer re-uploads).
  std::uint32_t AtlasVersion() const { return atlasVersion_; }
  // Glyphs that found no room in a full atlas are drawn as boxes.
  bool AtlasFull() const { return atlasFull_; }

 private:
  struct Face;
  Glyph Rasterise(char32_t codepoint);
  bool Place(int w, int h, int& x, int& y);
  void BlitCoverage(const std::uint8_t* coverage, int w, int h, int x, int y);
  Glyph MakeBox(float advance);

  std::vector<std::unique_ptr<Face>> faces_;
  Bitmap atlas_;
  std::uint32_t atlasVersion_ = 1;
  bool atlasFull_ = false;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  float ascent_ = kBakeSize * 0.8f, descent_ = -kBakeSize * 0.2f, lineGap_ = 0;
  std::array<Glyph, 128> ascii_{};
  std::array<bool, 128> asciiReady_{};
  std::unordered_map<char32_t, Glyph> others_;
  bool boxReady_ = false;
  Glyph box_;  // the hollow box, rasterised once
  std::vector<std::uint8_t> scratch_;
};

}  // namespace reaper
